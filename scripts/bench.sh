#!/usr/bin/env bash
# Runs every benchmark built under the given build folder, one after another.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/release}
for bench in "$build_dir"/bench/*_bench; do
  [ -x "$bench" ] && "$bench"
done
# The marketplace's price history at a million stored sales (SQLite; PostgreSQL too with DATABASE_URL).
node services/bench/price-history.js
