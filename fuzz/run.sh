#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# run.sh [SECONDS]: builds the RTF reader's fuzz target into build-fuzz (clang, libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and runs it for SECONDS (default 600), seeded from
# the test fixtures and, where present, the shared RTF corpus. Any crash, leak or input slower than
# 10 s stops it with a failure; findings land in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
seconds=${1:-600}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
[ -f build-fuzz/build.ninja ] || cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMELVANE_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-fuzz -j2 --target fuzz_rtf
seeds=build-fuzz/seeds
mkdir -p "$seeds" build-fuzz/queue build-fuzz/findings
find tests/richtext/fixtures -type f -exec cp -t "$seeds" {} +
if [ -d ../shared/rtf-corpus/files ]; then
  find ../shared/rtf-corpus/files -name '*.rtf' -size -200k -exec cp -t "$seeds" {} +
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/bin/fuzz_rtf build-fuzz/queue "$seeds" -max_total_time="$seconds" -max_len=4096 \
  -timeout=10 -rss_limit_mb=2048 -dict=fuzz/rtf.dict -artifact_prefix=build-fuzz/findings/ \
  -print_final_stats=1
