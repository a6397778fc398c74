#!/usr/bin/env bash
# Runs every test: the C++ suites through CTest, then the services' node:test suites (against SQLite,
# and against a throw-away PostgreSQL server on loopback when one can be started), then the C++ suites
# again built with the address and undefined-behaviour sanitizers, then each fuzz target for
# SKYWARD_FUZZ_SECONDS (default 60). Fails when any fails.
set -uo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
status=0
# The end-to-end and fault tests start the local services themselves; here a service that does not come
# up is a failure, not a skip.
export SKYWARD_REQUIRE_SERVICES=1

echo "== C++ tests"
ctest --test-dir "$build_dir" --output-on-failure -j "$(nproc)" || status=1

echo "== services tests (SQLite)"
(cd services && npm test) || status=1

if database_url=$(bash scripts/pg-test-server.sh start); then
  trap 'bash scripts/pg-test-server.sh stop' EXIT
  echo "== services tests (PostgreSQL)"
  (cd services && DATABASE_URL="$database_url" npm test) || status=1
  bash scripts/pg-test-server.sh stop
  trap - EXIT
else
  echo "== services tests (PostgreSQL): no PostgreSQL server could be started" >&2
  status=1
fi

echo "== C++ tests with address and undefined-behaviour sanitizers"
if cmake --preset asan >/dev/null && cmake --build build/asan -j "$(nproc)"; then
  ctest --test-dir build/asan --output-on-failure -j "$(nproc)" || status=1
else
  status=1
fi

echo "== fuzzing"
bash scripts/fuzz.sh build/fuzz || status=1

if ((status)); then echo "some tests failed" >&2; fi
exit $status
