#!/usr/bin/env bash
# Feeds the built program with brevane-feed for a number of minutes and samples its resident memory
# and CPU use, to show whether a long race day makes it grow. Not part of ./test.sh.
#
#   scripts/soak.sh [MINUTES [LINES_PER_SECOND]]      (default 30 minutes at 2000 lines/s)
#
# Pin it and lower its priority on a shared machine, for example:
#   taskset -c 14,15 nice -n 10 scripts/soak.sh 30 2000
# Environment: BREVANE_BUILD_DIR (default build), SOAK_SAMPLE_SECONDS (default 10),
# SOAK_LOG_LEVEL (the program's LogLevel, default 0), QT_QPA_PLATFORM (default offscreen).
# Each sample line: elapsed seconds, resident memory in kB, CPU use over the interval in percent
# of one core. The last line says whether memory grew between the first and the last quarter.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
rate=${2:-2000}
build=${BREVANE_BUILD_DIR:-build}
interval=${SOAK_SAMPLE_SECONDS:-10}
bin=$build/bin
[[ $minutes =~ ^[1-9][0-9]*$ && $rate =~ ^[1-9][0-9]*$ ]] || {
  echo "usage: scripts/soak.sh [MINUTES [LINES_PER_SECOND]] (whole numbers of 1 or more)" >&2
  exit 2
}
[ -x "$bin/brevane" ] && [ -x "$bin/brevane-feed" ] || {
  echo "soak: build first (./test.sh); $bin/brevane or $bin/brevane-feed is missing" >&2
  exit 2
}

work=$(mktemp -d /tmp/brevane-soak.XXXXXX)
feed_pid=""
program_pid=""
cleanup() {
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$feed_pid" ] && kill "$feed_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Starts brevane-feed on a free port with the given options, its output in $1; sets feed_port.
start_feed() {
  local out=$1
  shift
  "$bin/brevane-feed" --port 0 "$@" >"$out" 2>&1 &
  started_pid=$!
  feed_port=""
  for _ in $(seq 200); do
    feed_port=$(sed -n 's/^brevane-feed listening on 127.0.0.1:\([0-9]*\)$/\1/p' "$out")
    [ -n "$feed_port" ] && return 0
    sleep 0.05
  done
  echo "soak: brevane-feed did not start: $(cat "$out")" >&2
  exit 1
}

# The replay: the result lines of several generated meetings (each seed its own names and times),
# so the program keeps meeting new competitors, not only duplicates of the same few.
lines=$work/lines.txt
for seed in $(seq 1 20); do
  start_feed "$work/burst.txt" --seed "$seed" --burst 3000
  exec 3<>"/dev/tcp/127.0.0.1/$feed_port"
  head -n 3000 <&3 >>"$lines"
  exec 3<&-
  kill "$started_pid" 2>/dev/null || true
  wait "$started_pid" 2>/dev/null || true
done
echo "CLR" >>"$lines"

start_feed "$work/feed.txt" --replay "$lines" --rate "$rate" --loop
feed_pid=$started_pid

home=$work/home
mkdir -p "$home"/{data,config,cache,run} "$home/data/Ostrel/Brevane"
chmod 700 "$home/run"
cat >"$home/data/Ostrel/Brevane/Brevane.ini" <<EOF
[Connection]
Host=127.0.0.1
Port=$feed_port
ReconnectSeconds=3
[Settings]
LogLevel=${SOAK_LOG_LEVEL:-0}
EOF
HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
  XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
  "$bin/brevane" >"$work/program.txt" 2>&1 &
program_pid=$!

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$program_pid/status"; }

echo "soak: $minutes min at $rate lines/s ($(wc -l <"$lines") lines looped), sampled every ${interval} s"
echo "soak: $(uptime)"
echo "seconds rss_kb cpu_percent"
samples=$work/samples.txt
start=$SECONDS
last_ticks=$(cpu_ticks)
last_time=$start
while [ $((SECONDS - start)) -lt $((minutes * 60)) ]; do
  sleep "$interval"
  kill -0 "$program_pid" 2>/dev/null || { echo "soak: the program ended early" >&2; cat "$work/program.txt" >&2; exit 1; }
  now_ticks=$(cpu_ticks)
  now=$SECONDS
  cpu=$(( (now_ticks - last_ticks) * 100 / ticks / (now > last_time ? now - last_time : 1) ))
  echo "$((now - start)) $(rss_kb) $cpu" | tee -a "$samples"
  last_ticks=$now_ticks
  last_time=$now
done

echo "soak: $(uptime)"
feed_state=$(kill -0 "$feed_pid" 2>/dev/null && echo "still serving" || echo "had stopped")
kill -TERM "$program_pid"
status=0
wait "$program_pid" || status=$?
program_pid=""
echo "soak: the feed $feed_state; the program ended on SIGTERM with status $status"
# The feed reports each client's lines when it goes: what the program was really sent.
sleep 1
echo "soak: connections $(grep -c ' connected$' "$work/feed.txt"), lines sent: $(sed -n 's/.* disconnected after \([0-9]*\) lines$/\1/p' "$work/feed.txt" | awk '{ n += $1 } END { print n + 0 }')"

# Medians of the second and the last quarter of the samples (the first quarter is warm-up: caches
# and the result list fill). Growth above 5 % and 4 MB counts as growing.
awk '
  { rss[NR] = $2; cpu += $3 }
  function median(from, to,   n, i, j, t, v) {
    n = 0
    for (i = from; i <= to; i++) v[++n] = rss[i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    return v[int((n + 1) / 2)]
  }
  END {
    if (NR < 8) { print "soak: too few samples to judge memory"; exit }
    q = int(NR / 4)
    early = median(q + 1, 2 * q); late = median(NR - q + 1, NR)
    peak = 0; for (i = 1; i <= NR; i++) if (rss[i] > peak) peak = rss[i]
    grew = late - early > 4096 && late > early * 1.05
    printf "soak: cpu %.1f %% of one core on average; rss median %d kB (second quarter) -> %d kB (last quarter), peak %d kB\n", cpu / NR, early, late, peak
    printf "soak: memory %s\n", grew ? "GREW" : "did not grow"
  }' "$samples"
