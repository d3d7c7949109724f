#!/usr/bin/env bash
# Runs every libFuzzer target (fuzz_*) in a fuzz build for SECONDS each, starting from a seed corpus made
# by make_fuzz_seeds. Exits non-zero when any target finds a crash, a leak, a hang or runs out of memory.
# Usage: tools/run-fuzzers.sh BUILD_DIR SECONDS    (e.g. build/fuzz 20)
# The corpus grows across runs in BUILD_DIR/fuzz-corpus/<target>; findings go to BUILD_DIR/fuzz-findings/.
set -uo pipefail

if [[ $# -ne 2 || ! "$2" =~ ^[0-9]+$ ]]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2

mapfile -t targets < <(find "$build_dir" -type f -name 'fuzz_*' -perm -u+x | sort)
if [[ ${#targets[@]} -eq 0 ]]; then
  echo "no fuzz_* binaries in $build_dir (configure with: cmake --preset fuzz)" >&2
  exit 2
fi

dict_dir="$(cd "$(dirname "$0")" && pwd)/fuzz"
corpus_root="$build_dir/fuzz-corpus"
findings="$build_dir/fuzz-findings"
mkdir -p "$corpus_root" "$findings"
seeder=$(find "$build_dir" -type f -name make_fuzz_seeds -perm -u+x | head -n 1)
if [[ -n "$seeder" ]]; then
  "$seeder" "$corpus_root" || { echo "seed corpus could not be made" >&2; exit 1; }
else
  echo "warning: make_fuzz_seeds not built; starting from an empty corpus" >&2
fi

failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="$corpus_root/$name"
  mkdir -p "$corpus"
  log="$findings/$name.log"
  echo "== $name: ${seconds}s (corpus $(find "$corpus" -type f | wc -l) files)"
  # A dictionary of the format's words, where there is one (tools/fuzz/<target>.dict), gets past the
  # keywords at once.
  dict=()
  [[ -f "$dict_dir/$name.dict" ]] && dict=(-dict="$dict_dir/$name.dict")
  # -timeout: one input taking longer counts as a hang; -rss_limit_mb: the decoders must stay small.
  if "$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
       -artifact_prefix="$findings/$name-" -print_final_stats=1 >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log" | tail -n 2
  else
    echo "!! $name failed; last lines of $log:" >&2
    tail -n 30 "$log" >&2
    failed+=("$name")
  fi
done

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzzers that failed: ${failed[*]} (reproduce: <binary> $findings/<name>-crash-...)" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzzers ran ${seconds}s without a finding"
