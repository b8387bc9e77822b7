#!/usr/bin/env bash
# Starts a local coordinator server on the demo database and the desktop host against it:
# installs what is missing, builds, seeds out/server-demo.db on first use, serves it on a free
# loopback port (plain text, this machine only) and opens zid-host logged in as operator 8001
# (password "demo8001"; arguments go to zid-host). The server stops when the host ends.
# Without a display the host opens the window offscreen, saves out/server-demo.png and quits.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
zid_install_packages "${ZID_BUILD_PACKAGES[@]}" "${ZID_QT_PACKAGES[@]}"
zid_configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release --target zid-host zid-coordinator ZorIzoveDaruz -j "$(nproc)"
coordinator=build/release/apps/zid-coordinator
host=build/release/apps/host/zid-host

mkdir -p out
db=out/server-demo.db
[ -f "$db" ] || "$coordinator" demo --db "$db"
log=out/server-demo.log
"$coordinator" serve --listen 127.0.0.1:0 --db "$db" >"$log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true' EXIT
address=
for _ in $(seq 100); do
  address=$(sed -n 's/.*正在 \([^ ]*:[0-9]*\) 上提供服务.*/\1/p' "$log" | head -n 1)
  [ -n "$address" ] && break
  kill -0 "$server" 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.1
done
[ -n "$address" ] || { echo "the server did not start; see $log" >&2; exit 1; }
head -n 1 "$log"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: opening the window offscreen against the server."
  ZID_PASSWORD=demo8001 QT_QPA_PLATFORM=offscreen "$host" --server "$address" --operator 8001 \
    --open input --quit-after-open --screenshot out/server-demo.png
  echo "Saved out/server-demo.png"
  exit 0
fi
echo "Log in as 8001 with the password demo8001."
"$host" --server "$address" --operator 8001 "$@"
