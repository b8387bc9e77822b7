#!/usr/bin/env bash
# Installs what is missing, builds the module and the desktop host, and starts the host
# (arguments go to zid-host: --operator CODE, --db FILE, --open input|modi, ...). The host
# creates its demo database on first run. Without a display it says so and runs the demo tour
# on the offscreen platform instead, saving pictures of the window under out/.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
zid_install_packages "${ZID_BUILD_PACKAGES[@]}" "${ZID_QT_PACKAGES[@]}"
zid_configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target zid-host -j "$(nproc)"
host=build/release/apps/host/zid-host

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo
  echo "No display found (DISPLAY is not set): running the demo tour offscreen instead."
  mkdir -p out
  rm -f out/demo.db
  echo "Pictures of the window at its main steps:"
  if ! QT_QPA_PLATFORM=offscreen "$host" --db out/demo.db --tour out 2>out/tour.log; then
    cat out/tour.log >&2
    exit 1
  fi
  exit 0
fi
exec "$host" "$@"
