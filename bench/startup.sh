#!/usr/bin/env bash
# Start-up time, idle CPU and peak memory of the desktop client against the
# local stand-in server.
#
#   bench/startup.sh [BUILD_DIR]      (default build/dev; built if needed)
#
# Reports: time from process start to the first frame and to the login
# screen (cold: empty writable directory; warm: later runs on it; window: one
# run under Xvfb, window creation included); the client's own start-up to the
# login screen without the splash's fixed second, beside an empty program
# linking the same libraries, both timed from the moment this script starts
# them (median of 9 runs each, taken in turn); CPU use of an idle client at
# the login screen over 10 s headless and, when xvfb-run is installed, in a
# window under Xvfb, and the peak resident memory (VmHWM).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/dev}"
if [ ! -x "$build/app/idleclient" ] || [ ! -x "$build/tools/localserver/localserver" ] ||
  [ ! -x "$build/bench/bench_empty_program" ]; then
  [ -f "$build/CMakeCache.txt" ] || cmake --preset dev
  cmake --build "$build" --target idleclient localserver bench_empty_program
fi
client_bin="$build/app/idleclient"
server_bin="$build/tools/localserver/localserver"
empty_bin="$build/bench/bench_empty_program"

work="$(mktemp -d "${TMPDIR:-/tmp}/idlebench.XXXXXX")"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

"$server_bin" --port 0 --chat-port 0 --port-file "$work/ports" 2>"$work/server.log" &
server_pid=$!
for _ in $(seq 100); do [ -f "$work/ports" ] && break; sleep 0.1; done
port="$(sed -n 's/^http=//p' "$work/ports")"
[ -n "$port" ] || { echo "bench: the local server did not start" >&2; exit 1; }
config="http://127.0.0.1:$port/config"
ticks="$(getconf CLK_TCK)"

# seconds-since-process-start of a traced moment in a client log
moment() { sed -n "s/.*trace-startup: $1 .*since-exec=\([0-9.]*\)s.*/\1/p" "$2" | head -n1; }

# utime+stime of a process in clock ticks
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

echo "== start-up (seconds from process start)"
printf '%-6s %12s %14s\n' run first-frame login-screen
for run in cold warm warm warm warm; do
  [ "$run" = cold ] && rm -rf "$work/w"
  "$client_bin" --headless --seconds 2.5 --trace-startup --server-config "$config" --writable "$work/w" \
    2>"$work/client.log" || { cat "$work/client.log" >&2; exit 1; }
  printf '%-6s %12s %14s\n' "$run" "$(moment first-frame "$work/client.log")" "$(moment login-screen "$work/client.log")"
done

if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$client_bin" --seconds 2.5 --trace-startup --server-config "$config" \
    --writable "$work/w" 2>"$work/client.log" || { cat "$work/client.log" >&2; exit 1; }
  printf '%-6s %12s %14s\n' "window" "$(moment first-frame "$work/client.log")" "$(moment login-screen "$work/client.log")"
fi

# Milliseconds from a wall-clock moment (seconds, as `date +%s.%N` gives) to a
# traced moment of a client log.
ms_to() { sed -n "s/.*trace-startup: $1 .*realtime=\([0-9.]*\).*/\1/p" "$3" | head -n1 |
  awk -v t0="$2" '{ printf "%.1f", ($1 - t0) * 1000 }'; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "== start-up to the login screen, the splash's fixed second aside, beside an empty program (ms, median of 9)"
splash_ms=1000  # the splash's 0.8 s wait and 0.2 s fade
: >"$work/empty.ms"
: >"$work/client.ms"
for _ in $(seq 9); do
  t0="$(date +%s.%N)"
  "$empty_bin"
  t1="$(date +%s.%N)"
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }' >>"$work/empty.ms"
  t0="$(date +%s.%N)"
  "$client_bin" --headless --seconds 1.5 --trace-startup --server-config "$config" --writable "$work/w" \
    2>"$work/client.log" || { cat "$work/client.log" >&2; exit 1; }
  login="$(ms_to login-screen "$t0" "$work/client.log")"
  [ -n "$login" ] || { echo "bench: no login screen within the run" >&2; cat "$work/client.log" >&2; exit 1; }
  awk -v l="$login" -v s="$splash_ms" 'BEGIN { printf "%.1f\n", l - s }' >>"$work/client.ms"
done
empty_ms="$(median <"$work/empty.ms")"
client_ms="$(median <"$work/client.ms")"
printf '%-22s %8s\n' "empty program" "$empty_ms" "client (headless)" "$client_ms"
awk -v c="$client_ms" -v e="$empty_ms" 'BEGIN { printf "%-22s %8.2f x (goal: at most 1.5 x)\n", "ratio", c / e }'

# Idle measurement: start the client, let it reach the login screen, then
# count its CPU ticks over 10 seconds and read its peak memory.
measure_idle() {  # label, command...
  local label="$1"; shift
  rm -f "$work/pid"
  "$@" &
  local wrapper=$!
  for _ in $(seq 100); do [ -s "$work/pid" ] && break; sleep 0.1; done
  local pid; pid="$(cat "$work/pid")"
  sleep 4
  local t0 c0 t1 c1
  t0="$(date +%s.%N)"; c0="$(cpu_ticks "$pid")"
  sleep 10
  t1="$(date +%s.%N)"; c1="$(cpu_ticks "$pid")"
  local hwm; hwm="$(awk '/VmHWM/ { print $2 " " $3 }' "/proc/$pid/status")"
  wait "$wrapper" || true
  awk -v l="$label" -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v tk="$ticks" -v m="$hwm" \
    'BEGIN { printf "%-22s cpu %5.2f %%   peak rss %s\n", l, 100 * (c1 - c0) / tk / (t1 - t0), m }'
}

# Runs a command in the background, writes its pid, then waits for it (a
# file, not a shell function: xvfb-run's /bin/sh drops exported functions).
cat >"$work/launch" <<'LAUNCH'
#!/usr/bin/env bash
pidfile="$1"; log="$2"; shift 2
"$@" 2>"$log" &
echo $! >"$pidfile"
wait $!
LAUNCH
chmod +x "$work/launch"

echo "== idle at the login screen (10 s)"
measure_idle "headless" "$work/launch" "$work/pid" "$work/idle.log" \
  "$client_bin" --headless --seconds 15 --server-config "$config" --writable "$work/w"
if command -v xvfb-run >/dev/null; then
  measure_idle "window (Xvfb)" xvfb-run -a -s "-screen 0 1280x1024x24" "$work/launch" "$work/pid" "$work/idle.log" \
    "$client_bin" --seconds 15 --server-config "$config" --writable "$work/w"
else
  echo "window (Xvfb)          skipped: xvfb-run is not installed"
fi
