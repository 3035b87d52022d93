# scripts/windows.sh toolchain: builds, once, what the Windows build links with, into the cache.
# Each part leaves a stamp naming its source version; a later run reuses every stamped part.

windows_toolchain_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev tcl nasm
  qt6-base-dev-tools qt6-translations-l10n libgtest-dev wine64 fonts-wine xvfb xauth nsis zip fontconfig
)
windows_qt_modules=(qtsvg qtwebsockets qthttpserver)
windows_qt_version=6.4.2
# Three Qt modules whose Debian sources these machines cannot fetch come from a folder of tarballs.
windows_third_party=${BREVANE_THIRD_PARTY:-$top/../shared/third-party}

# Every part is looked at each time: one a later version added is built, the others are reused.
windows_toolchain() {
  local started=$SECONDS
  windows_toolchain_ready && windows_step "toolchain: the cache in $windows_cache is there; building what it lacks"
  mkdir -p "$windows_cache"/{src,build,stamps,logs}
  cp scripts/windows/mingw-w64.cmake "$windows_cache/mingw-w64.cmake"
  windows_toolchain_packages_installed
  windows_debian_sources
  windows_part libjpeg-turbo windows_build_jpeg
  windows_part sqlite3 windows_build_sqlite
  windows_part qrencode windows_build_qrencode
  windows_part googletest windows_build_googletest
  windows_part benchmark windows_build_benchmark
  windows_part qtbase windows_build_qtbase
  local module
  for module in "${windows_qt_modules[@]}"; do
    windows_part "$module" windows_build_qt_module "$module"
  done
  rm -rf "$windows_cache/build"
  windows_recipe >"$windows_cache/stamps/toolchain"
  windows_step "toolchain: ready in $windows_cache after $((SECONDS - started)) s ($(du -sh "$windows_cache" | cut -f1))"
}

windows_toolchain_packages_installed() {
  windows_step "toolchain [1/$windows_part_count] Debian packages"
  source scripts/deps.sh
  brevane_install_packages "${windows_toolchain_packages[@]}" ||
    windows_fail "cannot install the packages the Windows toolchain needs"
}

# Adds deb-src entries for the suites the machine installs from, when it has none yet.
windows_debian_sources() {
  local entry=/etc/apt/sources.list.d/brevane-deb-src.sources
  windows_step "toolchain [2/$windows_part_count] Debian source packages"
  if apt-get source --print-uris -q qt6-base >/dev/null 2>&1; then
    return 0
  fi
  windows_step "toolchain: adding deb-src entries for the machine's suites ($entry)"
  local root
  root=$(brevane_root_prefix) || windows_fail "adding $entry needs root or sudo"
  local list=/etc/apt/sources.list.d/debian.sources
  [ -f "$list" ] || windows_fail "no $list to take the suites from: add a deb-src entry by hand"
  sed '/^Types:/s/^Types: *deb$/Types: deb-src/' "$list" | $root tee "$entry" >/dev/null
  $root env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null ||
    windows_fail "apt-get update failed after adding $entry"
}

# What a part is built with beyond its source version; a change here rebuilds that part alone.
windows_sqlite_flags=(-DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5)
declare -A windows_part_options=([sqlite3]="${windows_sqlite_flags[*]}")

# windows_part NAME BUILDER [ARGS]: runs BUILDER once; its stamp makes later runs skip it, as long
# as the part is still built with the same options.
windows_part_index=2
windows_part_count=$((8 + ${#windows_qt_modules[@]}))
windows_part() {
  local name=$1
  shift
  windows_part_index=$((windows_part_index + 1))
  if windows_part_current "$name"; then
    windows_step "toolchain [$windows_part_index/$windows_part_count] $name: reusing $(cat "$windows_cache/stamps/$name")"
    return 0
  fi
  local started=$SECONDS
  windows_step "toolchain [$windows_part_index/$windows_part_count] $name: building"
  "$@"
  windows_step "toolchain [$windows_part_index/$windows_part_count] $name: built in $((SECONDS - started)) s"
}

# Prints the folder of a Debian source package, fetching and unpacking it on first use.
windows_debian_source() {
  local package=$1
  local dir
  dir=$(find "$windows_cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$windows_cache/src" && apt-get source -q "$package" >"$windows_cache/logs/source-$package.log" 2>&1) ||
      windows_fail "cannot fetch Debian's source package $package (see $windows_cache/logs/source-$package.log)"
    dir=$(find "$windows_cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  fi
  [ -n "$dir" ] || windows_fail "Debian's source package $package unpacked into no folder"
  echo "$dir"
}

windows_part_current() {
  local stamp=$windows_cache/stamps/$1 options=${windows_part_options[$1]:-}
  [ -f "$stamp" ] && { [ -z "$options" ] || [ "$(cut -d' ' -f2- "$stamp")" = "$options" ]; }
}

# The source version, then the options the part was built with, if any.
windows_stamp() {
  echo "$(basename "$2")${windows_part_options[$1]:+ ${windows_part_options[$1]}}" >"$windows_cache/stamps/$1"
}

# A CMake project cross-built and installed into the sysroot.
windows_cmake_part() {
  local name=$1 source=$2
  shift 2
  local build=$windows_cache/build/$name
  windows_logged "$windows_cache/logs/$name.log" cmake -S "$source" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$windows_cache/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$windows_sysroot" "$@"
  windows_logged "$windows_cache/logs/$name-build.log" cmake --build "$build" --parallel "$windows_jobs"
  windows_logged "$windows_cache/logs/$name-install.log" cmake --install "$build"
  windows_stamp "$name" "$source"
}

windows_build_jpeg() {
  windows_cmake_part libjpeg-turbo "$(windows_debian_source libjpeg-turbo)" \
    -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF
}

# The QR codes' library, as Debian's libqrencode-dev gives it on Linux: the library alone, from
# the upstream tarball of Debian's source package (its small Debian part is not needed, and these
# machines cannot always fetch it).
windows_build_qrencode() {
  windows_cmake_part qrencode "$(windows_upstream_source qrencode)" \
    -DWITH_TOOLS=NO -DWITH_TESTS=NO -DBUILD_SHARED_LIBS=OFF
}

# Prints the folder of a Debian source package's upstream tarball, unpacked on first use.
windows_upstream_source() {
  local package=$1
  local dir tarball
  dir=$(find "$windows_cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    tarball=$(find "$windows_cache/src" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n 1)
    if [ -z "$tarball" ]; then
      (cd "$windows_cache/src" && apt-get source -q --download-only "$package" >"$windows_cache/logs/source-$package.log" 2>&1) || true
      tarball=$(find "$windows_cache/src" -maxdepth 1 -name "${package}_*.orig.tar.*" | head -n 1)
    fi
    [ -n "$tarball" ] || windows_fail "cannot fetch the source of $package (see $windows_cache/logs/source-$package.log)"
    tar -xf "$tarball" -C "$windows_cache/src"
    dir=$(find "$windows_cache/src" -maxdepth 1 -type d -name "$package-[0-9]*" | head -n 1)
  fi
  [ -n "$dir" ] || windows_fail "the source of $package unpacked into no folder"
  echo "$dir"
}

windows_build_googletest() {
  windows_cmake_part googletest "$(windows_debian_source googletest)" -DBUILD_GMOCK=ON
}

# Debian's tree has no git history to take its version from: it is given from the folder's name.
windows_build_benchmark() {
  local source
  source=$(windows_debian_source benchmark)
  windows_cmake_part benchmark "$source" -DGIT_VERSION="${source##*/benchmark-}" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF
}

# SQLite's tree makes its one-file amalgamation with tclsh; that file is compiled as the Linux
# package's library is, thread-safe, with the full-text index the record's name search uses.
windows_build_sqlite() {
  local source build=$windows_cache/build/sqlite3
  source=$(windows_debian_source sqlite3)
  mkdir -p "$build" "$windows_sysroot/include" "$windows_sysroot/lib"
  windows_logged "$windows_cache/logs/sqlite3-configure.log" sh -c "cd '$build' && '$source/configure' --disable-tcl"
  windows_logged "$windows_cache/logs/sqlite3-amalgamation.log" make -C "$build" sqlite3.c
  windows_logged "$windows_cache/logs/sqlite3-build.log" x86_64-w64-mingw32-gcc-posix -O2 \
    "${windows_sqlite_flags[@]}" -c "$build/sqlite3.c" -o "$build/sqlite3.o"
  rm -f "$windows_sysroot/lib/libsqlite3.a"
  x86_64-w64-mingw32-ar rcs "$windows_sysroot/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$windows_sysroot/include/"
  windows_stamp sqlite3 "$source"
}

# qtbase as Debian ships its source: its own zlib, pcre, png, jpeg, freetype and harfbuzz; no SQL
# (the dfsg tarball lacks the bundled SQLite) and no tablet support (nor wintab).
windows_build_qtbase() {
  local source build=$windows_cache/build/qtbase
  source=$(windows_debian_source qt6-base)
  mkdir -p "$build"
  windows_logged "$windows_cache/logs/qtbase-configure.log" sh -c "cd '$build' && '$source/configure' \
    -prefix '$windows_qt' -release -opensource -confirm-license -xplatform win32-g++ \
    -qt-host-path /usr -nomake examples -nomake tests -no-opengl -no-dbus -no-icu \
    -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE='$windows_cache/mingw-w64.cmake' \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DFEATURE_sql=OFF -DFEATURE_tabletevent=OFF"
  windows_logged "$windows_cache/logs/qtbase-build.log" cmake --build "$build" --parallel "$windows_jobs"
  windows_logged "$windows_cache/logs/qtbase-install.log" cmake --install "$build"
  windows_stamp qtbase "$source"
}

windows_build_qt_module() {
  local module=$1
  local tarball=$windows_third_party/$module-everywhere-src-$windows_qt_version.tar.xz
  [ -f "$tarball" ] || windows_fail "missing $tarball: give its folder as BREVANE_THIRD_PARTY, or take the\
 module from the Qt project's $windows_qt_version release archive (its submodules folder) or its\
 repository qt/$module at tag v$windows_qt_version"
  if [ -f "$windows_third_party/SHA256SUMS" ]; then
    (cd "$windows_third_party" && grep " $(basename "$tarball")\$" SHA256SUMS | sha256sum --quiet -c -) ||
      windows_fail "$tarball does not match its checksum in SHA256SUMS"
  fi
  local source=$windows_cache/src/$module-everywhere-src-$windows_qt_version
  [ -d "$source" ] || tar -C "$windows_cache/src" -xf "$tarball"
  local build=$windows_cache/build/$module
  mkdir -p "$build"
  windows_logged "$windows_cache/logs/$module-configure.log" sh -c "cd '$build' && '$windows_qt/bin/qt-configure-module' '$source'"
  windows_logged "$windows_cache/logs/$module-build.log" cmake --build "$build" --parallel "$windows_jobs"
  windows_logged "$windows_cache/logs/$module-install.log" cmake --install "$build"
  windows_stamp "$module" "$source"
}
