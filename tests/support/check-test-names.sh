#!/usr/bin/env bash
# Fails when a CTest name is a printed parameter or a bare index instead of a name made from the case's
# data: such names change between builds and cannot be picked out with `ctest -R`.
set -euo pipefail
build_dir=$1
bad=$(ctest --test-dir "$build_dir" -N | sed -n 's/^ *Test *#[0-9]*: //p' | grep -E 'GetParam|object <|/[0-9]+$' || true)
if [ -n "$bad" ]; then
  echo "test cases named by a printed parameter or an index (give the suite a name generator):"
  echo "$bad"
  exit 1
fi
