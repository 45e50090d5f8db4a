#!/usr/bin/env bash
# Runs each fuzz target in BIN that has a seed corpus folder in CORPUS for SECONDS from a scratch copy of its seed corpus in CORPUS,
# all targets at once, and reports executions, coverage and findings. Inputs that broke a
# target are kept in FINDINGS. Exits 1 when any target found something.
set -uo pipefail
bin="$(cd "$1" && pwd)" corpus="$(cd "$2" && pwd)" seconds="$3" findings="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"
targets=()
for dir in "$corpus"/*/; do
  name="$(basename "$dir")"
  [ -x "$bin/fuzz_$name" ] && targets+=("fuzz_$name")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no fuzz targets in $bin" >&2; exit 1; }
echo "fuzz: ${#targets[@]} targets for ${seconds} s each"
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  cp -r "$corpus/$name/." "$work/$name/corpus/" 2>/dev/null || true
  ( cd "$work/$name" && "$bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$work/$name/artifacts/" -print_final_stats=1 corpus >"$work/$name/log" 2>&1
    echo $? >"$work/$name/rc" ) &
done
wait
failed=0
for t in "${targets[@]}"; do
  name="${t#fuzz_}"
  rc="$(cat "$work/$name/rc")"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log" | grep -o '[0-9]*$')"
  cov="$(grep -o 'cov: [0-9]*' "$work/$name/log" | tail -n 1)"
  found=$(find "$work/$name/artifacts" -type f | wc -l)
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    failed=1
    cp "$work/$name/artifacts/"* "$findings/" 2>/dev/null || true
    cp "$work/$name/log" "$findings/$name.log"
    echo "fuzz: $name: FOUND a fault after ${runs:-?} executions (exit $rc); input and log in $findings"
    grep -m 3 -E 'ERROR|property broken|runtime error' "$work/$name/log" | sed 's/^/    /'
  else
    echo "fuzz: $name: ${runs:-?} executions, ${cov:-cov: ?}, nothing found"
  fi
done
exit $failed
