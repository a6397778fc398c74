#!/usr/bin/env bash
# Runs every benchmark built under the given build folder, one after another, the boss-fight bench
# again under callgrind when valgrind is installed, then the services' benches: the price history at a million stored sales, the marketplace side by side with a plain
# node:http handler answering the same bytes (SQLite, then a throw-away PostgreSQL on loopback when one
# can be started), and the SRP client against the reference JavaScript client.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
for bench in "$build_dir"/bench/*_bench; do
  [ -x "$bench" ] && "$bench"
done
# The boss fight's engine frame beside its bare Box2D step again, counted in instructions (callgrind
# runs the bench about fifty times slower, so a minute or two); skipped without valgrind.
if command -v valgrind >/dev/null; then
  echo "== boss fight in instructions (callgrind)"
  python3 bench/instruction-ratio.py "$build_dir/bench/boss_fight_bench" EngineFrame BareBox2DStep
fi

if database_url=$(bash scripts/pg-test-server.sh start 2>/dev/null); then
  trap 'bash scripts/pg-test-server.sh stop' EXIT
  export DATABASE_URL="$database_url"
fi
# The marketplace's price history at a million stored sales, against a bare indexed count (SQLite;
# PostgreSQL too with DATABASE_URL); the service bench also drives it over HTTP ("history").
node services/bench/price-history.js
echo "== services: marketplace side by side with its floor"
node services/bench/service-bench.js
echo "== SRP client: ours against amazon-cognito-identity-js"
node services/bench/srp-bench.js "$build_dir/bench/srp_bench"
