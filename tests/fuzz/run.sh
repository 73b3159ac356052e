#!/usr/bin/env bash
# tests/fuzz/run.sh [seconds] [target...]: builds the libFuzzer targets (inflate,
# zip, decrypt, loadxml) with clang
# (address and undefined-behaviour sanitizers) into build-fuzz/ and runs each for
# the given time (default 60 s). Crashing inputs are written to build-fuzz/crashes/;
# copy them to tests/fixtures/xml/extras/fuzz/<target>/ so the unit tests replay them.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"; shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(inflate zip decrypt loadxml)
out="$root/build-fuzz"
mkdir -p "$out/crashes" "$out/obj"
includes=(-I"$root/xml/extras" -I"$root/xml" -I"$root/xml/include" -I"$root/xml/server" -I"$root/platform/com/include"
          -I"$root/platform/registry/include" -I"$root/platform/text/include" -I"$root/platform/file/include"
          -I"$root/platform/net/include" $(xml2-config --cflags))
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined "${includes[@]}")

# The component (node object, extras, charsets) and the foundation it stands on,
# compiled once per run into objects.
objects=()
for src in "$root"/xml/extras/*.cpp "$root"/xml/core/*.cpp "$root"/xml/charset/*.cpp "$root"/xml/server/*.cpp \
           "$root"/platform/com/*.cpp "$root"/platform/file/*.cpp "$root"/platform/net/*.cpp \
           "$root"/platform/registry/*.cpp "$root"/platform/text/*.cpp; do
  obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ]; then clang++ "${flags[@]}" -c "$src" -o "$obj" & fi
  objects+=("$obj")
  [ "$(jobs -r | wc -l)" -ge 4 ] && wait -n
done
wait

for t in "${targets[@]}"; do
  [ -f "$root/tests/fuzz/fuzz_$t.cpp" ] || { echo "unknown target $t" >&2; exit 2; }
  clang++ "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/fuzz_$t.cpp" "${objects[@]}" -lz -lcurl -lxml2 -ldl \
    -o "$out/fuzz_$t"
  corpus="$out/corpus_$t"
  mkdir -p "$corpus"
  python3 "$root/tests/fuzz/seeds.py" "$t" "$corpus"
  regressions="$root/tests/fixtures/xml/extras/fuzz/$t"
  dirs=("$corpus")
  [ -d "$regressions" ] && dirs+=("$regressions")
  "$out/fuzz_$t" -max_total_time="$seconds" -timeout=10 -max_len=65536 -artifact_prefix="$out/crashes/$t-" "${dirs[@]}"
done
