#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (build/fuzz) and runs each for SECONDS (default
# 60), one after another: fuzz.sh [SECONDS] [TARGET...]. New inputs go to
# build/fuzz/corpus/<target> (the committed seeds in fuzz/corpus/<target> are read, never
# written); inputs that break a target go to build/fuzz/findings/<target>/. Copy an input
# worth keeping into fuzz/corpus/<target>/ so that ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zid_install_packages "${ZID_BUILD_PACKAGES[@]}" "${ZID_FUZZ_PACKAGES[@]}"

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(packet_codec sql_dialect pg_statement_check settings_file scenario policy_macros import_line)

zid_configure build/fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZID_FUZZ=ON \
  -DZID_BUILD_TESTS=OFF -DZID_BUILD_BENCH=OFF -DZID_BUILD_QT=OFF
cmake --build build/fuzz -j "$(nproc)" --target "${targets[@]/#/zid_fuzz_}"

status=0
for t in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/findings/$t"
  echo "== $t: ${seconds} s"
  # -rss_limit_mb: a parser must not need more; -timeout: nor take a second on one input.
  if ! "build/fuzz/fuzz/zid_fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="build/fuzz/findings/$t/" -print_final_stats=1 \
      "build/fuzz/corpus/$t" "fuzz/corpus/$t" 2>"build/fuzz/$t.log"; then
    status=1
    echo "   FINDING: see build/fuzz/$t.log and build/fuzz/findings/$t/"
  fi
  grep -E "^Done|stat::number_of_executed_units|stat::peak_rss_mb" "build/fuzz/$t.log" | sed 's/^/   /'
done
exit $status
