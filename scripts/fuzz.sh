#!/usr/bin/env bash
# Runs each libFuzzer program of fuzz/ for a short fixed time (scripts/test.sh --fuzz).
#
#   scripts/fuzz.sh [--fuzz-seconds N]
#
# Builds the programs with clang in their own folder (build-fuzz, or $LUMO_FUZZ_BUILD_DIR) and
# runs each for 10 s unless --fuzz-seconds says otherwise, from a scratch copy of its seeds and
# saved regressions. It installs clang for that (install-deps.sh --fuzz); where clang with
# libFuzzer cannot be had, it says so and skips. It fails when a target finds an input that
# breaks a loader (the input is kept and named). The normal test run needs no clang: it
# replays the same seeds and regressions under gcc (ctest -R FuzzReplay).
set -euo pipefail
fuzz_seconds=10
while [ $# -gt 0 ]; do
  case "$1" in
    --fuzz-seconds) fuzz_seconds="$2"; shift ;;
    --fuzz-seconds=*) fuzz_seconds="${1#*=}" ;;
    *) echo "usage: scripts/fuzz.sh [--fuzz-seconds N]" >&2; exit 2 ;;
  esac
  shift
done

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD="${LUMO_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
JOBS="${LUMO_JOBS:-$(nproc)}"
if ! "$ROOT/scripts/install-deps.sh" --fuzz; then
  echo "test.sh --fuzz: SKIPPED: clang and its libFuzzer runtime (clang, libclang-rt-dev) could not be installed"
  exit 0
fi
if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
  echo "test.sh --fuzz: SKIPPED: clang is not on the PATH"
  exit 0
fi

names=(plist sprite_sheet particles image level_file board_rules xxtea secure_settings iap_store
  user_default level_records server_answers)
CC=clang CXX=clang++ cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_FUZZ=ON \
  -DLUMO_BUILD_TESTS=OFF -DLUMO_BUILD_BENCH=OFF -DLUMO_WERROR=OFF >/dev/null
echo "test.sh --fuzz: building the fuzz programs with clang in $FUZZ_BUILD (log: $FUZZ_BUILD/build.log)"
if ! cmake --build "$FUZZ_BUILD" -j "$JOBS" --target "${names[@]/%/_fuzzer}" >"$FUZZ_BUILD/build.log" 2>&1; then
  grep -E "error" "$FUZZ_BUILD/build.log" | head -20
  echo "test.sh --fuzz: the fuzz build failed (see $FUZZ_BUILD/build.log)"
  exit 1
fi
echo "test.sh --fuzz: each target for ${fuzz_seconds} s"

scratch="$(mktemp -d "${TMPDIR:-/tmp}/lumo-fuzz-XXXXXX")"
failed=()
printf '%-16s %12s %10s %8s  %s\n' target executions "exec/s" "corpus" result
for name in "${names[@]}"; do
  corpus="$scratch/corpus/$name"
  mkdir -p "$corpus" "$scratch/found/$name"
  cp "$ROOT/fuzz/corpus/$name/"* "$corpus/" 2>/dev/null || true
  extra=()
  [ -d "$ROOT/fuzz/regressions/$name" ] && extra+=("$ROOT/fuzz/regressions/$name")
  log="$scratch/$name.log"
  status=0
  "$FUZZ_BUILD/fuzz/${name}_fuzzer" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$scratch/found/$name/" "$corpus" "${extra[@]+"${extra[@]}"}" \
    >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  size="$(find "$corpus" -type f | wc -l)"
  if [ "$status" -eq 0 ]; then
    result=ok
  else
    result="FOUND AN INPUT (exit $status): $(ls "$scratch/found/$name" | head -1)"
    failed+=("$name")
  fi
  printf '%-16s %12s %10s %8s  %s\n' "$name" "${runs:-?}" "${speed:-?}" "$size" "$result"
done

if [ ${#failed[@]} -gt 0 ]; then
  for name in "${failed[@]}"; do
    echo "--- $name: the end of its log ($scratch/$name.log)"
    grep -E "ERROR|runtime error|fuzz check failed|SUMMARY" "$scratch/$name.log" | head -5 || true
    echo "    the input: $scratch/found/$name/"
  done
  echo "test.sh --fuzz: ${#failed[@]} targets found an input that breaks a loader: ${failed[*]} (kept in $scratch)"
  exit 1
fi
rm -rf "$scratch"
echo "test.sh --fuzz: every target ran ${fuzz_seconds} s without a finding"
