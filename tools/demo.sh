#!/usr/bin/env bash
# Starts the simulated indicator on a free loopback port (with its discovery answer) and the
# viewer connected to it; closing the viewer stops the simulator.
set -euo pipefail
build="$1"
bin="$build/bin"
if [ ! -x "$bin/vKX7300" ] || [ ! -x "$bin/kx7300-sim" ]; then
  echo "demo: the viewer and the simulator are not built yet; nothing to start." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "demo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); the viewer needs one." >&2
  echo "demo: on a machine without a screen, try: xvfb-run -s \"-screen 0 1280x1024x24\" ./run demo" >&2
  exit 1
fi

demo="$build/demo"
mkdir -p "$demo"
ports="$demo/sim-ports.txt"
rm -f "$ports"

sim_pid=""
stop_sim() {
  if [ -n "$sim_pid" ] && kill -0 "$sim_pid" 2>/dev/null; then
    kill "$sim_pid" 2>/dev/null || true
    wait "$sim_pid" 2>/dev/null || true
  fi
}
trap stop_sim EXIT INT TERM

# Waits for the simulator to print "tcp 127.0.0.1:<port>"; fails when it ends first.
start_sim() {
  rm -f "$ports"
  "$bin/kx7300-sim" --tcp 0 --udp "$1" >"$ports" 2>"$demo/sim.log" &
  sim_pid=$!
  port=""
  for _ in $(seq 1 100); do
    port="$(sed -n 's/^tcp [^:]*:\([0-9]*\)$/\1/p' "$ports" 2>/dev/null | head -n1)"
    [ -n "$port" ] && return 0
    kill -0 "$sim_pid" 2>/dev/null || { sim_pid=""; return 1; }
    sleep 0.1
  done
  stop_sim
  sim_pid=""
  return 1
}

# The device finder asks on the discovery port 2244; when another program holds it, the
# simulator answers discovery on a free port instead.
if ! start_sim 2244 && ! start_sim 0; then
  echo "demo: the simulator did not start:" >&2
  cat "$demo/sim.log" >&2
  exit 1
fi
udp="$(sed -n 's/^udp [^:]*:\([0-9]*\)$/\1/p' "$ports" | head -n1)"
echo "demo: simulated KX7300 on 127.0.0.1:$port (TCP), discovery on UDP port ${udp:-off}"

# A configuration of its own, so the user's vKX7300.ini beside the program stays untouched.
config="$demo/vKX7300.ini"
cat >"$config" <<INI
[Connection]
ConnectionType=1
TcpHostname=127.0.0.1
TcpPort=$port
TcpTimeout=70
SerTimeout=20
SerialAddress=99

[DeviceFinder]
Address=127.0.0.1

[General]
DecimalPointChar=.
CommsLoggingEnabled=0
BackgroundImage=vKX7300panel.jpg

[Options]
FirstRun=0
INI

status=0
"$bin/vKX7300" --config "$config" --connect "tcp:127.0.0.1:$port" || status=$?
exit "$status"
