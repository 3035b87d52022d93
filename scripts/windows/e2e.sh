# scripts/windows.sh test, last part: the Windows program end to end under wine, on an X display
# with a notification area; the timing server and the checks are on the Linux side.

windows_end_to_end() {
  local output=$windows_build/e2e prefix
  prefix=$(windows_prefix e2e) || return 1
  mkdir -p "$output"
  windows_step "test: the program end to end under wine (screenshots in $output)"
  "$top/tests/e2e/RunUnderXvfb.sh" /usr/bin/python3 "$top/tests/windows/e2e_test.py" \
    --bin "$windows_build/bin" --prefix "$prefix" --wine "$windows_wine" --output "$output"
}
