#!/usr/bin/env bash
# Starts Kestova from a build folder, with the local backend standing in for
# the hosted one: the backend runs on a free port of 127.0.0.1 with its data
# under "$XDG_DATA_HOME/Kestova Local Backend", the app is pointed at it, and
# the backend is stopped when the app exits.
set -euo pipefail
build="${1:-build}"

key="${KESTOVA_BACKEND_KEY:-sb_publishable_kestovaLocalDevelopmentKey00001}"
data="${XDG_DATA_HOME:-$HOME/.local/share}/Kestova Local Backend"
mkdir -p "$data"

portfile="$(mktemp "${TMPDIR:-/tmp}/kestova-backend-port.XXXXXX")"
rm -f "$portfile"

"$build/bin/kestova-backend" --data-dir "$data" --port 0 --publishable-key "$key" --port-file "$portfile" &
backend=$!
cleanup() {
  kill "$backend" 2>/dev/null || true
  wait "$backend" 2>/dev/null || true
  rm -f "$portfile"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The backend writes the port file once it accepts connections.
for _ in $(seq 1 200); do
  [ -s "$portfile" ] && break
  if ! kill -0 "$backend" 2>/dev/null; then
    echo "run: the local backend did not start" >&2
    exit 1
  fi
  sleep 0.05
done
if [ ! -s "$portfile" ]; then
  echo "run: the local backend did not report its port" >&2
  exit 1
fi
port="$(cat "$portfile")"

status=0
KESTOVA_BACKEND_URL="http://127.0.0.1:$port" KESTOVA_BACKEND_KEY="$key" "$build/bin/kestova" || status=$?
exit "$status"
