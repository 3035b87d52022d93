# scripts/windows.sh package: build-windows/Brevane-VERSION-windows.zip (a portable program folder)
# and build-windows/Brevane-VERSION-setup.exe (an NSIS installer), from the Windows build.

windows_package() {
  [ -x "$windows_build/bin/brevane.exe" ] || windows_fail "no Windows build in $windows_build: run scripts/windows.sh build first"
  command -v makensis >/dev/null || windows_fail "makensis is missing: install Debian's nsis (scripts/windows.sh toolchain does)"
  local version stage
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows_build/CMakeCache.txt")
  [ -n "$version" ] || windows_fail "no project version in $windows_build/CMakeCache.txt"
  stage=$windows_build/package/Brevane-$version
  windows_step "package [1/3] the program folder in $stage"
  windows_stage_program_folder "$stage"

  local zip=$windows_build/Brevane-$version-windows.zip
  windows_step "package [2/3] $zip"
  touch "$stage/Brevane.portable"
  rm -f "$zip"
  (cd "$(dirname "$stage")" && zip -q -r -X "$zip" "$(basename "$stage")")
  rm "$stage/Brevane.portable"

  local setup=$windows_build/Brevane-$version-setup.exe
  windows_step "package [3/3] $setup"
  windows_uninstall_list "$stage" >"$windows_build/package/uninstall-list.nsh"
  windows_logged "$windows_build/package/makensis.log" makensis -V2 -DVERSION="$version" \
    -DSTAGE="$stage" -DICON="$windows_build/src/brevane.ico" -DOUTFILE="$setup" \
    -DUNINSTALL_LIST="$windows_build/package/uninstall-list.nsh" "$top/packaging/windows/brevane.nsi"
  windows_step "package: $(du -h "$zip" | cut -f1) $zip, $(du -h "$setup" | cut -f1) $setup"
  # shellcheck source=scripts/windows/test.sh
  source scripts/windows/test.sh
  windows_wine_template
  windows_test_installer "$setup"
}

# The uninstaller's own list of what the installer put in the program folder: it removes those
# and then the folder only when nothing else is left in it (the user may have chosen a folder of
# their own).
windows_uninstall_list() {
  local stage=$1 entry
  (cd "$stage" && find . -type f | sort) | while read -r entry; do
    entry=${entry#./}
    echo "Delete \"\$INSTDIR\\${entry//\//\\}\""
  done
  (cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r entry; do
    entry=${entry#./}
    echo "RMDir \"\$INSTDIR\\${entry//\//\\}\""
  done
}

# The help document that starts with the language other than the build's.
windows_other_help_document() {
  if [ -f "$windows_build/bin/Brevane-en.pdf" ]; then echo Brevane-en.pdf; else echo Brevane-fr.pdf; fi
}

# What an operator's program folder holds: the programs, Qt's and the compiler's DLLs, the Qt
# plugins they load, Qt's French texts, the flags, the help documents and the sample lines.
windows_stage_program_folder() {
  local stage=$1 bin=$windows_build/bin
  rm -rf "$stage"
  mkdir -p "$stage"
  local file
  for file in brevane.exe brevane-feed.exe brevane-render.exe qt.conf Brevane-Samples.txt Brevane.pdf \
    "$(windows_other_help_document)" libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Svg.dll Qt6WebSockets.dll Qt6HttpServer.dll; do
    [ -f "$bin/$file" ] || windows_fail "package: $bin/$file is missing"
    cp "$bin/$file" "$stage/"
  done
  local folder
  for folder in flags layouts platforms imageformats iconengines styles tls translations; do
    [ -d "$bin/$folder" ] || windows_fail "package: $bin/$folder is missing"
    cp -r "$bin/$folder" "$stage/"
  done
  find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
}

# The installer under wine: a silent install, the installed demo on screen, a silent uninstall.
windows_test_installer() {
  local setup=$1 output=$windows_build/installer prefix
  prefix=$(windows_prefix installer) || windows_fail "package: no wine prefix for the installer test"
  windows_step "package: testing $setup under wine (screenshot in $output)"
  "$top/tests/e2e/RunUnderXvfb.sh" /usr/bin/python3 "$top/tests/windows/installer_test.py" \
    --setup "$setup" --prefix "$prefix" --wine "$windows_wine" --output "$output" ||
    windows_fail "package: the installer test failed"
}
