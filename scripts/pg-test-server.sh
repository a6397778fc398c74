#!/usr/bin/env bash
# Starts (or stops) a throw-away PostgreSQL server on loopback for the services' tests and prints its
# connection URL. The cluster lives under the temp folder (where the postgres user can reach it), is
# made anew at each start and removed at stop, so runs leave no data behind.
set -euo pipefail
port=${SKYWARD_PG_TEST_PORT:-54329}
cd "$(dirname "$0")/.."
root=${TMPDIR:-/tmp}/skyward-pg-test-$port

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
[ -n "$bindir" ] || { echo "pg-test-server: PostgreSQL is not installed" >&2; exit 1; }

run_as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "${1:-start}" in
start)
  "$0" stop >/dev/null 2>&1 || true
  rm -rf "$root"; mkdir -p "$root"
  [ "$(id -u)" -ne 0 ] || chown postgres "$root"
  run_as_owner "$bindir/initdb" -D "$root/data" -U skyward --auth=trust >"$root/initdb.log" 2>&1 ||
    { cat "$root/initdb.log" >&2; exit 1; }
  run_as_owner "$bindir/pg_ctl" -D "$root/data" -l "$root/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $root -c max_connections=200 -c fsync=off" start >/dev/null ||
    { cat "$root/server.log" >&2; exit 1; }
  run_as_owner "$bindir/createdb" -h 127.0.0.1 -p "$port" -U skyward skyward_test
  echo "postgres://skyward@127.0.0.1:$port/skyward_test"
  ;;
stop)
  if [ -d "$root/data" ]; then run_as_owner "$bindir/pg_ctl" -D "$root/data" -m fast -w stop >/dev/null; fi
  rm -rf "$root"
  ;;
esac
