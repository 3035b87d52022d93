# scripts/windows.sh build: the program, its tools, tests and benchmarks for Windows in
# build-windows/, with the toolchain of the cache.

windows_build() {
  windows_toolchain_ready || windows_fail "no toolchain in $windows_cache: run scripts/windows.sh toolchain first"
  # A part of the toolchain this version of the script added is built before it is needed.
  # shellcheck source=scripts/windows/toolchain.sh
  source scripts/windows/toolchain.sh
  windows_toolchain
  local started=$SECONDS
  windows_step "build [1/3] the flag and help-document tools for this machine"
  local host=$windows_build/host
  mkdir -p "$windows_build"
  windows_logged "$windows_build/host-configure.log" cmake -S "$top" -B "$host" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
  windows_logged "$windows_build/host-build.log" cmake --build "$host" --parallel "$windows_jobs" \
    --target brevane-make-flags brevane-helpdoc
  windows_step "build [2/3] configuring for Windows"
  windows_logged "$windows_build/configure.log" cmake -S "$top" -B "$windows_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$windows_qt/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DBREVANE_WERROR=ON -DBREVANE_HOST_TOOLS="$host/bin"
  windows_step "build [3/3] compiling"
  windows_logged "$windows_build/build.log" cmake --build "$windows_build" --parallel "$windows_jobs"
  windows_program_folder
  windows_step "build: done in $((SECONDS - started)) s: $windows_build/bin"
}

# What a Windows program folder needs beside the executables: Qt's and the compiler's DLLs, Qt's
# platform, image and style plugins, and Qt's French texts.
windows_program_folder() {
  local bin=$windows_build/bin
  local mingw
  mingw=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
  cp "$mingw/libgcc_s_seh-1.dll" "$mingw/libstdc++-6.dll" "$bin/"
  cp /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$bin/"
  local module
  for module in Core Gui Widgets Network Svg WebSockets HttpServer Test; do
    cp "$windows_qt/bin/Qt6$module.dll" "$bin/"
  done
  local plugin
  for plugin in platforms/qwindows.dll platforms/qoffscreen.dll imageformats/qsvg.dll imageformats/qjpeg.dll \
    imageformats/qico.dll iconengines/qsvgicon.dll styles/qwindowsvistastyle.dll tls/qschannelbackend.dll; do
    [ -f "$windows_qt/plugins/$plugin" ] || windows_fail "build: Qt's plugin $plugin is not in $windows_qt"
    mkdir -p "$bin/$(dirname "$plugin")"
    cp "$windows_qt/plugins/$plugin" "$bin/$plugin"
  done
  mkdir -p "$bin/translations"
  cp /usr/share/qt6/translations/qtbase_fr.qm "$bin/translations/"
  # Qt looks for its plugins and texts beside the executable with this file.
  printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$bin/qt.conf"
}
