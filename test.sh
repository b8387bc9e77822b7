#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test twice: a normal build, then one
# with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zid_install_packages "${ZID_BUILD_PACKAGES[@]}" "${ZID_QT_PACKAGES[@]}"

jobs=$(nproc)
zid_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir build/release --output-on-failure -j "$jobs"

zid_build build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DZID_SANITIZE=ON -DZID_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"
echo "All tests passed (release and sanitizer builds)."
