#!/usr/bin/env bash
# Starts the simulator on a free loopback port and the viewer connected to it.
set -euo pipefail
bin="$1/bin"
if [ ! -x "$bin/vKX7300" ] || [ ! -x "$bin/kx7300-sim" ]; then
  echo "demo: the viewer and the simulator are not built yet; nothing to start." >&2
  exit 1
fi
echo "demo: not wired yet" >&2
exit 1
