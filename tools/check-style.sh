#!/usr/bin/env bash
# The house style, held by CI: every C++ file keeps .clang-format, every translation unit passes
# .clang-tidy (its checks are errors), and the tree keeps its layers (tools/check-layers.py).
# Usage: tools/check-style.sh BUILD_DIR    (a configured build with compile_commands.json, e.g. build/debug)
#
# With TIDY_SINCE=REV, clang-tidy checks only the translation units a change since REV reaches (a source
# that changed, or one that includes a header that changed; tools/tidy_units.py reads the build's
# dependency log, so the build must have been built). CI passes the commit .ci/tidy-verified names, where
# the whole tree last passed: a full clang-tidy run takes most of the CI budget on two cores. After a full
# `make check-style` passes, write HEAD's hash into .ci/tidy-verified. clang-format and the layers always
# cover the whole tree (they take seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${1:-build/debug}
jobs=${JOBS:-$(nproc)}

echo "== clang-format"
mapfile -t files < <(git ls-files '*.h' '*.cpp')
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$jobs" clang-format --dry-run --Werror 2>/tmp/clang-format.$$; then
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
own="$(pwd)/(engine|game|scenes|server|apps|tools|bench)/"
since=${TIDY_SINCE:-}
if [[ -n "$since" ]] && git cat-file -e "$since^{commit}" 2>/dev/null; then
  mapfile -t units < <(python3 tools/tidy_units.py "$build_dir" "$since" | grep -E "^$own" || true)
  echo "   ${#units[@]} translation units changed since ${since:0:12}"
  patterns=()
  for unit in "${units[@]}"; do patterns+=("^$(printf '%s' "$unit" | sed 's/[][\.^$*+?(){}|]/\\&/g')\$"); done
else
  [[ -n "$since" ]] && echo "   $since is not a commit here: the whole tree is checked"
  patterns=("$own")
fi
: >"$build_dir/clang-tidy.log"
if [[ ${#patterns[@]} -gt 0 ]]; then
  run-clang-tidy -p "$build_dir" -j "$jobs" -quiet "${patterns[@]}" 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >"$build_dir/clang-tidy.log" || true
fi
if grep -qE '(warning|error): .*\[[a-z0-9.,-]+\]$' "$build_dir/clang-tidy.log"; then
  grep -E '(warning|error): .*\[[a-z0-9.,-]+\]$' "$build_dir/clang-tidy.log" | sort -u
  echo "clang-tidy findings above (full log: $build_dir/clang-tidy.log)" >&2
  exit 1
fi
echo "style: clang-format, layers and clang-tidy clean"
