#!/usr/bin/env bash
# Runs one validator on the package made by the test fixture: desktop-file-validate on its menu
# entry, appstreamcli on its AppStream metadata, or lintian on the package itself, with warnings
# counted as failures. Arguments: the validator, the package folder, the version.
set -euo pipefail
validator=$1
packages=(
  "$2"/brevane_"$3"_*.deb
)
[ -f "${packages[0]}" ] || { echo "no package brevane_$3_*.deb in $2" >&2; exit 1; }
package=${packages[0]}

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$package" "$root"

case $validator in
desktop-file-validate)
  entries=("$root"/usr/share/applications/*.desktop)
  # It prints nothing for a valid entry, and its warnings without failing.
  report=$(desktop-file-validate "${entries[@]}" 2>&1) || { echo "$report"; exit 1; }
  [ -z "$report" ] || { echo "$report"; exit 1; }
  ;;
appstreamcli)
  metadata=("$root"/usr/share/metainfo/*.metainfo.xml)
  # No network here; --no-net leaves out only the check that the screenshot's address answers.
  appstreamcli validate --no-net --pedantic "${metadata[@]}"
  ;;
lintian)
  lintian --fail-on error,warning --display-info "$package"
  ;;
*)
  echo "unknown validator $validator" >&2
  exit 2
  ;;
esac
