#!/usr/bin/env bash
# Runs every benchmark binary (bench_*) found under BUILD_DIR/bench, one after another.
# Usage: tools/run-benchmarks.sh BUILD_DIR [extra benchmark flags...]
set -euo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 BUILD_DIR [benchmark flags...]" >&2
    exit 2
fi
build_dir=$1
shift
if [[ ! -d "$build_dir/bench" ]]; then
    echo "no bench folder under $build_dir (configure with benchmarks on and build first)" >&2
    exit 2
fi

status=0
while IFS= read -r -d '' binary; do
    echo "== $(basename "$binary")"
    "$binary" --benchmark_min_time=0.2 "$@" || status=1
done < <(find "$build_dir/bench" -type f -name 'bench_*' -perm -u+x -print0 | sort -z)
exit $status
