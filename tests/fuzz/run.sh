#!/usr/bin/env bash
# tests/fuzz/run.sh [seconds] [target...]: builds the libFuzzer targets with clang
# (address and undefined-behaviour sanitizers) into build-fuzz/ and runs each for
# the given time (default 60 s). Crashing inputs are written to build-fuzz/crashes/;
# copy them to tests/fixtures/xml/extras/fuzz/<target>/ so the unit tests replay them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"; shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(inflate)
out="$root/build-fuzz"
mkdir -p "$out/crashes"
extras="$root/xml/extras"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I"$extras")

for t in "${targets[@]}"; do
  case "$t" in
    inflate) sources=("$extras/InflateState2.cpp" "$extras/HuffmanTable.cpp" "$extras/DataSink.cpp") ;;
    *) echo "unknown target $t" >&2; exit 2 ;;
  esac
  clang++ "${flags[@]}" "$root/tests/fuzz/fuzz_$t.cpp" "${sources[@]}" -lz -o "$out/fuzz_$t"
  corpus="$out/corpus_$t"
  mkdir -p "$corpus"
  python3 "$root/tests/fuzz/seeds.py" "$t" "$corpus"
  regressions="$root/tests/fixtures/xml/extras/fuzz/$t"
  dirs=("$corpus")
  [ -d "$regressions" ] && dirs+=("$regressions")
  "$out/fuzz_$t" -max_total_time="$seconds" -max_len=65536 -artifact_prefix="$out/crashes/$t-" "${dirs[@]}"
done
