#!/usr/bin/env bash
# The build without widgets: configures and builds the command-line program and the simulator
# with -DKX_WIDGETS=OFF in a build folder of their own, checks that neither binary links Qt
# Widgets, Qt Gui or Qt Print Support, and runs --query, --read-settings, --log and the report
# verbs, a calibration backup and a discovery against the simulator, each for its exit code and its output.
# Usage: tools/headless-check.sh SOURCE BUILD JOBS [CMAKE_OPTION...]
set -euo pipefail
source_dir="$1"
build="$2"
jobs="$3"
shift 3

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${KX_BUILD_TYPE:-RelWithDebInfo}" \
  -DKX_WIDGETS=OFF "$@"
cmake --build "$build" -j "$jobs" --target vKX7300 kx7300-sim

bin="$build/bin"
work="$build/headless-check"
rm -rf "$work"
mkdir -p "$work"
fail() {
  echo "headless-check: $*" >&2
  exit 1
}

for program in vKX7300 kx7300-sim; do
  libraries="$(ldd "$bin/$program")"
  if grep -E 'libQt6(Widgets|Gui|PrintSupport)' <<<"$libraries" >&2; then
    fail "$program links a display library (above)"
  fi
  grep -q libQt6Core <<<"$libraries" || fail "$program: ldd shows no Qt Core, so it says nothing: $libraries"
done

sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap stop_sim EXIT INT TERM
"$bin/kx7300-sim" --tcp 0 --udp 0 >"$work/sim-ports.txt" 2>"$work/sim.log" &
sim_pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^tcp [^:]*:\([0-9]*\)$/\1/p' "$work/sim-ports.txt" | head -n1)"
  [ -n "$port" ] && break
  kill -0 "$sim_pid" 2>/dev/null || fail "the simulator ended at start: $(cat "$work/sim.log")"
  sleep 0.1
done
[ -n "$port" ] || fail "the simulator named no TCP port"
udp_port="$(sed -n 's/^udp [^:]*:\([0-9]*\)$/\1/p' "$work/sim-ports.txt" | head -n1)"
[ -n "$udp_port" ] || fail "the simulator named no discovery port"

# No display at all: the program must not need one.
run() {
  local name="$1"
  shift
  local code=0
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$bin/vKX7300" --config "$work/vKX7300.ini" \
    --connect "tcp:127.0.0.1:$port" "$@" >"$work/$name.out" 2>"$work/$name.err" || code=$?
  echo "$code"
}
expect_success() {
  local name="$1"
  shift
  local code
  code="$(run "$name" "$@")"
  [ "$code" -eq 0 ] || fail "$name exited $code: $(cat "$work/$name.err")"
}

expect_success query --query 'IDN?'
grep -q 'KX7300' "$work/query.out" || fail "--query IDN? printed no identity: $(cat "$work/query.out")"

expect_success read-settings --read-settings "$work/settings.qis"
[ "$(grep -c '' "$work/settings.qis" 2>/dev/null || echo 0)" -gt 20 ] ||
  fail "--read-settings wrote too little: $(head -c 400 "$work/settings.qis" 2>/dev/null)"

expect_success log --log "$work/weights.log" --duration 2 --csv "$work/weights.csv"
[ "$(grep -c '' "$work/weights.csv")" -gt 2 ] || fail "--log wrote no samples: $(cat "$work/weights.csv")"
[ -s "$work/weights.log" ] || fail "--log wrote no log file"

expect_success backup-cal --backup-cal "$work/calibration.txt"
grep -q '^\[Header\]' "$work/calibration.txt" || fail "--backup-cal wrote no calibration file"

expect_success discover --discover --discover-port "$udp_port" --wait 500 127.0.0.1
grep -q "^127.0.0.1	.*	$port	" "$work/discover.out" || fail "--discover found no indicator: $(cat "$work/discover.out")"

# The report of a settings file needs no indicator; as text it works, as a PDF this build has
# none and says so in one line, with exit code 1.
expect_success report --report "$work/settings.qis"
[ -s "$work/report.out" ] || fail "--report printed nothing"
code="$(run report-pdf --report "$work/settings.qis" --pdf "$work/report.pdf")"
[ "$code" -eq 1 ] || fail "--report --pdf exited $code, not 1: $(cat "$work/report-pdf.err")"
[ "$(grep -c '' "$work/report-pdf.err")" -eq 1 ] && grep -q 'no PDF report' "$work/report-pdf.err" ||
  fail "--report --pdf did not say in one line that this build has no PDF report: $(cat "$work/report-pdf.err")"
[ ! -e "$work/report.pdf" ] || fail "--report --pdf left a file behind"

echo "headless-check: vKX7300 and kx7300-sim link no display library; --query, --read-settings, --log, --backup-cal, --discover and --report work"
