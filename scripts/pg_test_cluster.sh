#!/usr/bin/env bash
# A throwaway PostgreSQL 15 cluster for one test run (the CTest fixture "pg_cluster").
#
#   pg_test_cluster.sh start DIR PORT [PID]  stops what an earlier run left in DIR, makes a
#                                       fresh cluster there and starts it; a watchdog stops it
#                                       when the test run (PID, else the parent process) ends
#   pg_test_cluster.sh stop DIR         stops the cluster and removes DIR
#   pg_test_cluster.sh start-run BASE PORT, stop-run BASE
#                                       the same for the CTest run that calls it, in the
#                                       folder BASE-<pid of ctest>: two runs in one build tree
#                                       each have their own cluster
#   pg_test_cluster.sh url BASE         the URL of the cluster of the run this command is part
#                                       of (the nearest ancestor process with a cluster)
#   pg_test_cluster.sh exec BASE CMD... runs CMD with that URL in ZID_TEST_PG
#
# The server refuses to run as root: as root, the cluster belongs to the "postgres" user and
# DIR (outside the clone) is made that user's. It listens on a Unix socket in DIR/socket only
# (no TCP), the port naming the socket; DIR/url holds the URL tests connect with. Roles:
# "postgres" (the superuser, for the fixture), "zid" (what the tests connect as: may log in
# and create databases) and "zid_reader" (the login the coordinator's client statements run
# on). The functions that reach outside the data are revoked from PUBLIC in template1
# (scripts/pg_roles.sql), so every database a test makes starts that way.
set -euo pipefail

PG_BIN=/usr/lib/postgresql/15/bin

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  local dir=$1
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -m immediate -w -t 30 stop >/dev/null 2>&1 || true
  fi
  if [ -f "$dir/watchdog.pid" ]; then
    kill "$(cat "$dir/watchdog.pid")" 2>/dev/null || true
  fi
  rm -rf "$dir"
}

start_cluster() {
  local dir=$1 port=$2 run_pid=$3
  [ -x "$PG_BIN/initdb" ] || { echo "PostgreSQL 15 is not installed ($PG_BIN)" >&2; exit 1; }
  stop_cluster "$dir"
  mkdir -p "$dir"
  chmod 700 "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  as_owner mkdir -m 700 "$dir/socket"
  as_owner "$PG_BIN/initdb" -D "$dir/data" -U postgres --auth=trust --encoding=UTF8 --locale=C \
    --no-instructions >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
  # A test cluster: nothing needs to survive a crash of the machine.
  as_owner tee -a "$dir/data/postgresql.conf" >/dev/null <<EOF
listen_addresses = ''
unix_socket_directories = '$dir/socket'
port = $port
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 200
shared_buffers = 64MB
lc_messages = 'C'
EOF
  as_owner "$PG_BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 start >/dev/null ||
    { cat "$dir/server.log" >&2; exit 1; }
  as_owner "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/socket" -p "$port" -U postgres \
    -d postgres -c "create role zid login createdb" -c "create role zid_reader login"
  as_owner "$PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir/socket" -p "$port" -U postgres \
    -d template1 -v owner=zid <"$(dirname "$0")/pg_roles.sql"
  echo "postgresql:///postgres?host=$dir/socket&port=$port&user=zid" | as_owner tee "$dir/url" >/dev/null
  # Stops the cluster when the test run ends, however it ends (a killed ctest included).
  setsid bash -c "while kill -0 $run_pid 2>/dev/null && [ -d '$dir/data' ]; do sleep 2; done
                  '$0' stop '$dir'" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/watchdog.pid"
  echo "PostgreSQL test cluster in $dir, socket $dir/socket, port $port"
}

# The URL of the cluster that BASE-<pid> holds for the nearest ancestor <pid> of this process.
run_url() {
  local base=$1 pid=$PPID
  while [ -n "$pid" ] && [ "$pid" -gt 1 ]; do
    if [ -f "$base-$pid/url" ]; then cat "$base-$pid/url"; return 0; fi
    pid=$(awk '{print $4}' "/proc/$pid/stat" 2>/dev/null || true)
  done
  echo "no PostgreSQL test cluster for this run under $base-*" >&2
  return 1
}

case "${1:-}" in
  start) start_cluster "$2" "$3" "${4:-$PPID}" ;;
  stop) stop_cluster "$2" ;;
  start-run) start_cluster "$2-$PPID" "$3" "$PPID" ;;
  stop-run) stop_cluster "$2-$PPID" ;;
  url) run_url "$2" ;;
  exec)
    base=$2
    shift 2
    ZID_TEST_PG=$(run_url "$base")
    export ZID_TEST_PG
    exec "$@"
    ;;
  *) echo "usage: $0 start DIR PORT [PID] | stop DIR | start-run BASE PORT | stop-run BASE | url BASE | exec BASE CMD..." >&2; exit 2 ;;
esac
