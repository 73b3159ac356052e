#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers on, and runs every test.
# Then the XML component's tests run once more against an optimised build without
# the sanitizers (build-release-xml/), where the component uses the slab allocator
# and the operator delete that users run.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh build-test -DSTRATIK_SANITIZE=ON -DSTRATIK_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DCMAKE_C_FLAGS_DEBUG="-O0 -g1"
(cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 300)

xml_tests=(xml_core_tests xml_charset_tests norvane_xml_server_tests extras_cipher_tests extras_digest_tests
           extras_http_tests extras_inflate_tests extras_node_tests extras_pipeline_tests extras_zip_tests)
cmake -S . -B build-release-xml -DCMAKE_BUILD_TYPE=Release -DSTRATIK_SANITIZE=OFF -DSTRATIK_BENCH=OFF >/dev/null
cmake --build build-release-xml -j"$(nproc)" --target "${xml_tests[@]}"
cd build-release-xml/tests
failed=()
for t in "${xml_tests[@]}"; do
  # Each program gets its own registry, as under ctest.
  if ! timeout 600 env STRATIK_REGISTRY="$PWD/$t.registry" ./"$t" --gtest_brief=1; then failed+=("$t"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "XML tests failed in the release build: ${failed[*]}" >&2
  exit 1
fi
echo "XML tests passed in the release build"
