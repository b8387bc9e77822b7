#!/usr/bin/env bash
# Installs what is missing, builds, and runs the module.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zid_install_packages "${ZID_BUILD_PACKAGES[@]}"
zid_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo
echo "Built in build/release. The desktop host is not part of this build yet;"
echo "the libraries and their tests are (run ./test.sh)."
