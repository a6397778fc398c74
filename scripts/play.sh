#!/usr/bin/env bash
# Starts the local services on loopback (unless they already answer), then the game. With no display the
# game runs headless and says so. The services stop when the game exits.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$1; shift

services_pid=""
if ! curl -fsS -o /dev/null --max-time 1 http://127.0.0.1:4100/health 2>/dev/null; then
  mkdir -p build
  SKYWARD_AUTO_CONFIRM=1 node services/bin/serve.js >build/services.log 2>&1 &
  services_pid=$!
  trap '[ -n "$services_pid" ] && kill "$services_pid" 2>/dev/null || true' EXIT
  for _ in $(seq 50); do
    curl -fsS -o /dev/null --max-time 1 http://127.0.0.1:4100/health 2>/dev/null && break
    sleep 0.2
  done
  echo "play: local services started (log in build/services.log)"
fi

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, running headless (set DISPLAY to open a window)"
  args=(--headless --frames 600 "${args[@]}")
fi
"$game" "${args[@]}"
