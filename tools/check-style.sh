#!/usr/bin/env bash
# The house style, held by CI: every C++ file keeps .clang-format, every translation unit passes
# .clang-tidy (its checks are errors), and the tree keeps its layers (tools/check-layers.py).
# Usage: tools/check-style.sh BUILD_DIR    (a configured build with compile_commands.json, e.g. build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/debug}
jobs=${JOBS:-$(nproc)}

echo "== clang-format"
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if ! clang-format --dry-run --Werror "${files[@]}" 2>/tmp/clang-format.$$; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+:' /tmp/clang-format.$$ | cut -d: -f1 | sort -u | sed 's/^/  differs from .clang-format: /'
  echo "run: make format" >&2
  rm -f /tmp/clang-format.$$
  exit 1
fi
rm -f /tmp/clang-format.$$

echo "== layers"
python3 tools/check-layers.py

echo "== clang-tidy"
if [[ ! -f "$build_dir/compile_commands.json" ]]; then
  echo "no $build_dir/compile_commands.json (configure the build first)" >&2
  exit 2
fi
# Only the project's own sources; the tests and fuzz drivers follow GoogleTest's and libFuzzer's idioms.
run-clang-tidy -p "$build_dir" -j "$jobs" -quiet "$(pwd)/(engine|game|scenes|server|apps|tools|bench)/" 2>&1 |
  sed 's/\x1b\[[0-9;]*m//g' >"$build_dir/clang-tidy.log" || true
if grep -qE '(warning|error): .*\[[a-z0-9.,-]+\]$' "$build_dir/clang-tidy.log"; then
  grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' "$build_dir/clang-tidy.log" | sort -u
  echo "clang-tidy findings above (full log: $build_dir/clang-tidy.log)" >&2
  exit 1
fi
echo "style: clang-format, layers and clang-tidy clean"
