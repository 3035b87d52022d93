#!/usr/bin/env bash
# Installs the Debian packages Brevane needs to build, test and run, when any is missing.
# Sourced by test.sh, run.sh and scripts/windows.sh; "brevane_install_deps" and
# "brevane_install_packages PKG..." return non-zero when they cannot install.

BREVANE_PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format git
  libgtest-dev libgmock-dev libbenchmark-dev libjpeg-dev libsqlite3-dev libqrencode-dev rapidjson-dev zbar-tools
  qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-httpserver-dev qt6-websockets-dev libfontconfig-dev
  xvfb xauth trayer xdotool imagemagick chromium python3-websockets nginx libnginx-mod-nchan redis-server
  fonts-liberation fonts-dejavu-core
  dpkg-dev file librsvg2-bin desktop-file-utils appstream lintian
)

brevane_missing_packages() {
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || echo "$pkg"
  done
}

# Prints what runs a command as root here ("" as root, "sudo" when it needs no password); fails otherwise.
brevane_root_prefix() {
  if [ "$(id -u)" -eq 0 ]; then
    echo ""
  elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    echo sudo
  else
    return 1
  fi
}

brevane_install_deps() {
  brevane_install_packages "${BREVANE_PACKAGES[@]}"
}

# Installs those of the given packages that are missing.
brevane_install_packages() {
  local missing
  missing=$(brevane_missing_packages "$@" | tr '\n' ' ')
  [ -z "${missing// /}" ] && return 0
  local sudo
  if ! sudo=$(brevane_root_prefix); then
    echo "Missing Debian packages. Install them with:" >&2
    echo "  sudo apt-get install -y $missing" >&2
    return 1
  fi
  echo "Installing: $missing"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -q || return 1
  # shellcheck disable=SC2086
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing || return 1
}
