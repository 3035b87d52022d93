# scripts/windows.sh test: the Windows test programs under wine64, each in a fresh wine prefix of
# its own (a copy of a template made once), the Qt ones on Xvfb; then the program end to end.
# What cannot run under wine is skipped with its reason (tests/windows-skips.txt), never passed
# silently, and the count of skips comes last.

windows_test_programs=(brevane_core_tests brevane_ui_tests brevane_ui_screens_tests)
windows_skips=$top/tests/windows-skips.txt

windows_test() {
  [ -x "$windows_build/bin/brevane_core_tests.exe" ] || windows_fail "no Windows build in $windows_build: run scripts/windows.sh build first"
  local started=$SECONDS failures=0
  windows_wine_template
  windows_test_fonts
  local program
  for program in "${windows_test_programs[@]}"; do
    windows_run_tests "$program" UTC "-$(windows_skipped_patterns)" || failures=$((failures + 1))
  done
  local zone patterns
  while IFS=$'\t' read -r zone patterns; do
    windows_run_tests brevane_core_tests "$zone" "$patterns" || failures=$((failures + 1))
  done < <(windows_zone_runs)
  windows_check_skips || failures=$((failures + 1))
  # shellcheck source=scripts/windows/e2e.sh
  source scripts/windows/e2e.sh
  windows_end_to_end || failures=$((failures + 1))
  windows_report_skips
  windows_step "test: done in $((SECONDS - started)) s"
  [ "$failures" -eq 0 ] || windows_fail "test: $failures of the Windows test runs failed (see above)"
}

# A wine prefix made once: making one takes a while, copying it a moment.
windows_wine_template() {
  local template=$windows_cache/wine-template
  [ -f "$template/brevane-template-ready" ] && return 0
  windows_step "test: making the template wine prefix in $template"
  rm -rf "$template"
  WINEPREFIX=$template WINEDEBUG=-all "$windows_wine" wineboot -i >"$windows_cache/logs/wineboot.log" 2>&1 ||
    windows_fail "wineboot failed (see $windows_cache/logs/wineboot.log)"
  # Windows' own faces are not in wine: their metric twins from Debian's fonts stand in, as
  # fontconfig makes them on Linux, so the window looks as it does on Windows.
  local face twin
  while IFS== read -r face twin; do
    WINEPREFIX=$template WINEDEBUG=-all "$windows_wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
      /v "$face" /d "$twin" /f >/dev/null 2>&1 || windows_fail "cannot set wine's stand-in for $face"
  done <<'TWINS'
Arial=Liberation Sans
Arial Narrow=Liberation Sans Narrow
Times New Roman=Liberation Serif
Courier New=Liberation Mono
Verdana=DejaVu Sans
TWINS
  WINEPREFIX=$template "$windows_wineserver" -w
  # Last: a template an interrupted run left half made is made again.
  touch "$template/brevane-template-ready"
}

# windows_prefix NAME: prints the path of a fresh copy of the template.
windows_prefix() {
  local prefix=$windows_build/wine/$1
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  cp -a "$windows_cache/wine-template" "$prefix" || windows_fail "cannot copy the wine template to $prefix"
  echo "$prefix"
}

# Qt's offscreen platform on Windows reads fonts from one folder: the fonts the Linux tests draw
# with, from Debian's packages. They are also listed as fonts the user installed, as Windows lists
# them ("Liberation Sans Bold (TrueType)" = the file), so the web pages find their files.
windows_test_fonts() {
  local fonts=$windows_build/test-fonts
  mkdir -p "$fonts"
  find /usr/share/fonts/truetype/liberation /usr/share/fonts/truetype/dejavu -name '*.ttf' -exec cp -u {} "$fonts/" \;
  {
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\r\n'
    local family style file face
    fc-scan --format '%{family[0]}|%{style[0]}|%{file}\n' "$fonts" | while IFS='|' read -r family style file; do
      case $style in Regular | Book | Normal) style="" ;; *) style=" $style" ;; esac
      file=$(windows_wine_path "$file" | sed 's/\\/\\\\/g')
      # The tests' stand-ins for Windows' own faces (tests/ui/UiTestMain.cpp) are listed as those.
      for face in "$family" $(windows_face_standing_in_for "$family"); do
        printf '"%s%s (TrueType)"="%s"\r\n' "${face//_/ }" "$style" "$file"
      done
    done
  } >"$windows_build/test-fonts.reg"
}

# The Windows face a Debian font stands in for under the tests, blanks as "_"; none for the others.
windows_face_standing_in_for() {
  case $1 in
    "Liberation Sans") echo Arial ;;
    "Liberation Sans Narrow") echo Arial_Narrow ;;
    "Liberation Serif") echo Times_New_Roman ;;
    "Liberation Mono") echo Courier_New ;;
    "DejaVu Sans") echo Verdana ;;
  esac
}

# The GoogleTest patterns the main runs leave out, joined for --gtest_filter: those skipped and
# those that run in a time zone of their own.
windows_skipped_patterns() {
  grep -v '^#' "$windows_skips" | awk -F'\t' '$1 ~ /^TZ=/ { print $2; next } $1 !~ /\.cpp$/ { print $1 }' |
    paste -sd: -
}

# "ZONE<tab>PATTERNS" for each time zone whose tests run in a wine of their own.
windows_zone_runs() {
  grep '^TZ=' "$windows_skips" | awk -F'\t' '{ sub(/^TZ=/, "", $1); runs[$1] = runs[$1] (runs[$1] ? ":" : "") $2 }
    END { for (zone in runs) print zone "\t" runs[zone] }'
}

# windows_run_tests PROGRAM ZONE FILTER: one test program in a fresh prefix; the zone is the one
# wine gives Windows (it follows the TZ it starts with).
windows_run_tests() {
  local program=$1 zone=$2 filter=$3
  local label="$program (time zone $zone)"
  local name=$program-${zone//\//-}
  local prefix reports=$windows_build/test-reports
  local report=$reports/$name.json output=$reports/$name.log
  prefix=$(windows_prefix "$name") || return 1
  mkdir -p "$reports"
  rm -f "$report" "$report.skips"
  windows_step "test: $label"
  WINEPREFIX=$prefix WINEDEBUG=-all "$windows_wine" regedit /S "$(windows_wine_path "$windows_build/test-fonts.reg")" ||
    windows_fail "cannot list the test fonts in $prefix"
  local status=0
  (
    cd "$windows_build/bin" &&
      WINEPREFIX=$prefix WINEDEBUG=-all TZ=$zone QT_QPA_FONTDIR="$(windows_wine_path "$windows_build/test-fonts")" \
        timeout 1200 xvfb-run -a -s "-screen 0 1920x1080x24" "$windows_wine" "./$program.exe" \
        --gtest_filter="$filter" --gtest_output="json:$(windows_wine_path "$report")" >"$output" 2>&1
  ) || status=$?
  # What a time-out left running goes with the prefix's server.
  WINEPREFIX=$prefix "$windows_wineserver" -k 2>/dev/null || true
  if ! python3 scripts/windows/gtest_summary.py "$report" "$label" "$output" || [ "$status" -ne 0 ]; then
    [ "$status" -ne 0 ] && echo "$label: the program ended with status $status"
    tail -n 30 "$output" >&2
    return 1
  fi
}

# Every line of the skips names a test file or at least one test of the programs.
windows_check_skips() {
  local program listings=() prefix
  prefix=$(windows_prefix listing) || return 1
  for program in "${windows_test_programs[@]}"; do
    (cd "$windows_build/bin" && WINEPREFIX=$prefix WINEDEBUG=-all QT_QPA_PLATFORM=offscreen \
      "$windows_wine" "./$program.exe" --gtest_list_tests >"$windows_build/test-reports/$program.list" 2>/dev/null) ||
      return 1
    listings+=("$windows_build/test-reports/$program.list")
  done
  WINEPREFIX=$prefix "$windows_wineserver" -k 2>/dev/null || true
  python3 scripts/windows/check_skips.py "$windows_skips" "$top/tests" "${listings[@]}"
}

# The path a Windows program under wine sees for a Linux path (wine's drive Z: is /).
windows_wine_path() {
  echo "Z:${1//\//\\}"
}

windows_report_skips() {
  local files tests zones own
  files=$(grep -v '^#' "$windows_skips" | awk -F'\t' '$1 ~ /\.cpp$/' | wc -l)
  tests=$(grep -v '^#' "$windows_skips" | awk -F'\t' '$1 !~ /\.cpp$/ && $1 !~ /^TZ=/' | wc -l)
  own=$(cat "$windows_build"/test-reports/*.skips 2>/dev/null | wc -l)
  windows_step "test: skipped under wine, with the reasons (tests/windows-skips.txt):"
  grep -v '^#' "$windows_skips" | awk -F'\t' '$1 !~ /^TZ=/ { printf "  skipped %s: %s\n", $1, $2 }'
  cat "$windows_build"/test-reports/*.skips 2>/dev/null | sed 's/^/  skipped /'
  zones=$(grep -c '^TZ=' "$windows_skips" || true)
  windows_step "test: $files test files and $tests tests skipped by the list, $own by the tests themselves;" \
    "$zones tests ran in a wine of their own time zone"
}
