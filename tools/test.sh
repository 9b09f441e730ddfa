#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Setup and runs every test (component tests on Qt's offscreen
# platform, real-window tests on private Xvfb displays). Extra arguments go to ctest, e.g. -L e2e.
#
# Then the same tests again in a second build (build-asan) with AddressSanitizer, leak checking
# and UndefinedBehaviorSanitizer, every fault fatal; and a short run of every libFuzzer target in
# fuzz/ over its corpus (build-fuzz, clang). SETUP_TEST_QUICK=1 skips both.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
start=$SECONDS

bash tools/deps.sh test
# The tests on, also in a build folder that tools/run.sh made without them.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_BUILD_TESTS=ON
cmake --build build -j2

rc=0
ctest --test-dir build --output-on-failure -j2 --timeout 300 "$@" || rc=$?
echo "test: plain build and tests done after $((SECONDS - start)) s (rc $rc)"
if [[ ${SETUP_TEST_QUICK:-0} == 1 ]]; then
  exit "$rc"
fi

# --- the sanitizer build ----------------------------------------------------------------------
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_SANITIZE=ON
cmake --build build-asan -j2
(
  # Qt offscreen for the component tests (the real-window tests set xcb themselves); any report
  # ends the process with a failure, leaks included.
  export QT_QPA_PLATFORM=offscreen
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
  # Not the desktop and maximise tests under openbox, mutter and kwin: the same steps run here under
  # xfwm4, and the others at the sanitizer build's pace would add minutes for no other code.
  ctest --test-dir build-asan --output-on-failure -j2 --timeout 600 -E '^e2e_(desktop|maximise)_(openbox|mutter|kwin)$' "$@"
) || rc=$?
echo "test: sanitizer build and tests done after $((SECONDS - start)) s (rc $rc)"

# --- a short run of every fuzz target -----------------------------------------------------------
# Every fuzz/fuzz_NAME.cpp is a target whose seed corpus is fuzz/corpus/NAME (when there is one).
# What a run finds goes to a scratch folder, never into the repository's corpus.
targets=()
for src in fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSETUP_BUILD_FUZZ=ON \
  -DSETUP_BUILD_TESTS=OFF
cmake --build build-fuzz -j2 --target "${targets[@]}"
for target in "${targets[@]}"; do
  name=${target#fuzz_}
  scratch=build-fuzz/ci-corpus/$name
  mkdir -p "$scratch" build-fuzz/ci-artifacts
  seeds=()
  [[ -d fuzz/corpus/$name ]] && seeds+=("fuzz/corpus/$name")
  echo "test: fuzzing $target for ${SETUP_FUZZ_SECONDS:-30} s"
  QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0 \
    "build-fuzz/fuzz/$target" -max_total_time="${SETUP_FUZZ_SECONDS:-30}" -timeout=20 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ci-artifacts/ "$scratch" "${seeds[@]}" 2>&1 | tail -n 25 || rc=1
done
echo "test: everything done after $((SECONDS - start)) s (rc $rc)"
exit "$rc"
