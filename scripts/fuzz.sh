#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, libFuzzer and the sanitizers
# into build-fuzz/ and runs each for a bounded time. Fails on the first
# finding; the input that caused it is left in build-fuzz/findings/.
#
#   scripts/fuzz.sh                      every target, ZR57_FUZZ_SECONDS each (30)
#   scripts/fuzz.sh fuzz_link            only the named targets
#
# New inputs found while fuzzing go to build-fuzz/corpus/<target>/, never to
# the seed corpus in fuzz/corpus/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

zr57_install "${ZR57_FUZZ_PACKAGES[@]}"

dir="$ZR57_ROOT/build-fuzz"
seconds="${ZR57_FUZZ_SECONDS:-30}"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_link fuzz_settings_file fuzz_field_text fuzz_pattern_code fuzz_command_line fuzz_plan_file fuzz_rfc2217)
fi

# Debug keeps assertions; -O1 as libFuzzer recommends.
zr57_configure "$dir" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_COMPILER=clang++ -DZR57_FUZZ=ON -DZR57_WERROR=ON -DBUILD_TESTING=OFF
cmake --build "$dir" --target zr57_fuzzers -j "$(nproc)"

mkdir -p "$dir/findings"
for target in "${targets[@]}"; do
  seeds="$ZR57_ROOT/fuzz/corpus/${target#fuzz_}"
  corpus="$dir/corpus/$target"
  mkdir -p "$corpus"
  echo "zr57: fuzzing $target for ${seconds}s"
  QT_QPA_PLATFORM=offscreen \
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$dir/findings/$target-" "$corpus" "$seeds"
done
echo "zr57: no findings"
