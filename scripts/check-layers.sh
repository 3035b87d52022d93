#!/usr/bin/env bash
# Fails when a source folder includes a folder above it in the layer order, or when a file outside
# src/platform includes an operating system's header. Each folder may include itself and the folders
# before it in the list; the order is the one the README's layout table gives.
set -euo pipefail
cd "$(dirname "$0")/../src"
layers=(platform base config intake feed results record image display web ui app)
status=0
for ((i = 0; i < ${#layers[@]}; i++)); do
  folder=${layers[i]}
  [ -d "$folder" ] || continue
  allowed="${layers[*]:0:i+1}"
  while IFS=: read -r file line text; do
    target=$(sed -E 's/.*#include "([a-z]+)\/.*/\1/' <<<"$text")
    if [[ " $allowed " != *" $target "* ]]; then
      echo "src/$file:$line: $folder includes $target, which is above it: $text"
      status=1
    fi
  done < <(grep -rnE '^#include "[a-z]+/' "$folder" || true)
done
system_headers='windows\.h|winsock2\.h|ws2tcpip\.h|mstcpip\.h|shlobj\.h|shellapi\.h|objbase\.h|winreg\.h|psapi\.h|process\.h|direct\.h|io\.h|pthread\.h|dlfcn\.h|termios\.h|signal\.h|unistd\.h|sys/[a-z_]+\.h|langinfo\.h|pwd\.h|fcntl\.h|dirent\.h|poll\.h|netdb\.h|spawn\.h|arpa/[a-z_]+\.h|netinet/[a-z_]+\.h|net/[a-z_]+\.h'
while IFS= read -r found; do
  echo "src/$found: system headers belong in src/platform"
  status=1
done < <(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($system_headers)[>\"]" --include='*.cpp' --include='*.h' . | sed 's|^\./||' |
  grep -v '^platform/' || true)
for folder in *; do
  [[ -d "$folder" && " ${layers[*]} " != *" $folder "* ]] && { echo "src/$folder has no place in the layer order"; status=1; }
done
exit $status
