#!/usr/bin/env bash
# Builds the libFuzzer target over request parsing, the route table and tree lookup, and
# optionally runs it. Not part of the default build.
#   launcher/fuzz/build.sh [build-dir] [seconds]
# build-dir is a configured native build whose launcher has been built (default: build);
# with seconds, runs that long on a copy of the seed corpus and prints the totals.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
seconds=${2:-}
gen=$build/launcher/gen
[ -f "$gen/tree_index.cpp" ] || { echo "fuzz: $gen is missing; build the launcher in $build first" >&2; exit 1; }
out=$build/fuzz
mkdir -p "$out"
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DBOOST_BEAST_USE_STD_STRING_VIEW -DBOOST_ASIO_NO_DEPRECATED -Ilauncher/src \
  launcher/fuzz/fuzz_request.cpp launcher/src/routes.cpp launcher/src/tree.cpp \
  "$gen/site.cpp" "$gen/build_id.cpp" "$gen/tree_index.cpp" "$gen/tree.S" \
  -o "$out/fuzz_request"
echo "fuzz: built $out/fuzz_request"
if [ -n "$seconds" ]; then
  mkdir -p "$out/corpus"
  cp -n launcher/fuzz/corpus/* "$out/corpus/"
  "$out/fuzz_request" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=1024 \
    -artifact_prefix="$out/" -print_final_stats=1 "$out/corpus" 2>&1 | tail -25
fi
