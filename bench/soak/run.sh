#!/usr/bin/env bash
# Soak run: the autopilot flies missions back to back, headless, for a number of game minutes (default
# 30; 60 frames per game second, stepped as fast as the machine allows), against the real local
# marketplace, reward verification and ad network started here on free loopback ports with a temporary data directory and a development
# player. Each mission's end pushes the kept resources to the marketplace. The game writes its frame
# times and resident memory every game second (--stats-file); the report compares the first and the
# last game minute and checks that the marketplace holds the totals the game ended with.
#   bench/soak/run.sh [BUILD_DIR] [GAME_MINUTES]        (make soak SOAK_MINUTES=2 for a quick check)
# Frames are drawn (to the headless display) so the figures cover whole frames; SOAK_DRAW=0 leaves the
# drawing out and times the simulation alone.
# SOAK_OUT=DIR keeps the stats file and the logs of the run there.
# Exit status 0 when the run finished, the inventory matched and nothing grew beyond the report's limits.
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-build/release}
minutes=${2:-30}
if ! [[ $minutes =~ ^[1-9][0-9]*$ ]]; then
  echo "soak: GAME_MINUTES must be a whole number of minutes, not '$minutes'" >&2
  exit 2
fi
game="$build_dir/skyward"
[ -x "$game" ] || { echo "soak: $game is not built" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/skyward-soak-XXXXXX")
server_pid=
cleanup() {
  if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
    kill "$server_pid"
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ -n "${SOAK_OUT:-}" ]; then
    mkdir -p "$SOAK_OUT"
    for kept in stats.txt autoplay.log game.log services.log; do
      [ -f "$work/$kept" ] && cp "$work/$kept" "$SOAK_OUT/"
    done
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -m 700 "$work/services" "$work/game"
export SKYWARD_DATA_DIR="$work/services" SKYWARD_SERVICES=marketplace,rewards,ads \
  SKYWARD_MARKETPLACE_PORT=0 SKYWARD_ADS_PORT=0 \
  SKYWARD_BIND_HOST=127.0.0.1 SKYWARD_MARKETPLACE_DEMO=0 SKYWARD_SERVICES_SETTINGS="$work/none.json" \
  DATABASE_URL=
node services/bin/serve.js >"$work/services.log" 2>&1 &
server_pid=$!
listening() { sed -n "s/.*$1 listening on \(http[^ ]*\).*/\1/p" "$work/services.log" | head -n 1; }
base= ads=
for _ in $(seq 300); do
  base=$(listening marketplace) ads=$(listening ads)
  [ -n "$base" ] && [ -n "$ads" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$base" ] || [ -z "$ads" ]; then
  echo "soak: the services did not come up:" >&2
  cat "$work/services.log" >&2
  exit 1
fi

(umask 077 && node services/bin/dev-token.js --user soak-pilot --json >"$work/player.json")
node -e 'const p = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")); process.stdout.write(p.token);' \
  "$work/player.json" >"$work/token"
chmod 600 "$work/token"
game_id=$(node -e 'process.stdout.write(JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).gameId)' \
  "$work/player.json")
cat >"$work/settings.json" <<JSON
{
  "marketplace.endpoint": "$base/graphql",
  "marketplace.gameId": "$game_id",
  "connectivity.probeUrl": "$base/health",
  "rewards.endpoint": "$base/reward",
  "ads.endpoint": "$ads"
}
JSON

# Missions of every campaign in turn, more than the run can fly; the frame limit ends the run.
missions=$(node -e 'const n = Math.ceil(Number(process.argv[1]) * 60 / 10); const out = [];
  for (let i = 0; i < n; ++i) out.push(`${i % 5}:${(Math.floor(i / 5) % 10) + 1}`);
  process.stdout.write(out.join(","));' "$minutes")
# One frame more than the game seconds need: the first frame only starts the clock.
frames=$((minutes * 3600 + 1))
echo "soak: $minutes game minutes against $base$([ "${SOAK_DRAW:-1}" = 0 ] && echo ', not drawn')"
draw=(--draw)
[ "${SOAK_DRAW:-1}" = 0 ] && draw=()
status=0
"$game" --headless "${draw[@]}" --frames "$frames" --autoplay "$missions" --data-dir "$work/game" \
  --settings "$work/settings.json" --access-token-file "$work/token" --stats-file "$work/stats.txt" \
  >"$work/autoplay.log" 2>"$work/game.log" || status=$?
# The frame limit stops the last mission midway, which the game reports as status 1.
if [ "$status" -ne 0 ] && ! { [ "$status" -eq 1 ] && grep -q 'autoplay: not every mission ended' "$work/game.log"; }; then
  echo "soak: the game failed with status $status:" >&2
  tail -n 20 "$work/game.log" >&2
  exit 1
fi
errors=$(grep -ci 'error' "$work/game.log" || true)
echo "soak: the game logged $errors error line(s)"
[ "$errors" -eq 0 ] || grep -i 'error' "$work/game.log" | sort | uniq -c | sort -rn | head -n 5
node bench/soak/report.js --stats "$work/stats.txt" --autoplay "$work/autoplay.log" --minutes "$minutes" \
  --endpoint "$base/graphql" --token-file "$work/token" --game-id "$game_id"
