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
  windows_logged "$windows_build/package/makensis.log" makensis -V2 -DVERSION="$version" \
    -DSTAGE="$stage" -DICON="$windows_build/src/brevane.ico" -DOUTFILE="$setup" \
    "$top/packaging/windows/brevane.nsi"
  windows_step "package: $(du -h "$zip" | cut -f1) $zip, $(du -h "$setup" | cut -f1) $setup"
  # shellcheck source=scripts/windows/test.sh
  source scripts/windows/test.sh
  windows_wine_template
  windows_test_installer "$setup"
}

# What an operator's program folder holds: the programs, Qt's and the compiler's DLLs, the Qt
# plugins they load, Qt's French texts, the flags, the help documents and the sample lines.
windows_stage_program_folder() {
  local stage=$1 bin=$windows_build/bin
  rm -rf "$stage"
  mkdir -p "$stage"
  local file
  for file in brevane.exe brevane-feed.exe brevane-render.exe qt.conf Brevane-Samples.txt Brevane.pdf \
    Brevane-en.pdf Brevane-fr.pdf libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll \
    Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Network.dll Qt6Svg.dll Qt6WebSockets.dll Qt6HttpServer.dll; do
    [ -f "$bin/$file" ] && cp "$bin/$file" "$stage/"
  done
  cp -r "$bin/flags" "$bin/platforms" "$bin/imageformats" "$bin/iconengines" "$bin/styles" "$bin/tls" \
    "$bin/translations" "$stage/"
  find "$stage" \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
}

# The installer under wine: a silent install, the installed demo on screen, a silent uninstall.
windows_test_installer() {
  local setup=$1 output=$windows_build/installer prefix
  prefix=$(windows_prefix installer)
  windows_step "package: testing $setup under wine (screenshot in $output)"
  "$top/tests/e2e/RunUnderXvfb.sh" /usr/bin/python3 "$top/tests/windows/installer_test.py" \
    --setup "$setup" --prefix "$prefix" --wine "$windows_wine" --output "$output" ||
    windows_fail "package: the installer test failed"
}
