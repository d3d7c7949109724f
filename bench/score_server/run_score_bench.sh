#!/usr/bin/env bash
# The score server under load on loopback, beside nginx serving the same list reply as a static file:
#   1. posts:  wrk posts new players for a while; every reply "Done" must be a row in the database.
#   2. lists:  wrk asks for the 30-row world list on kept-alive connections, our server and then nginx,
#              each pinned to the same cores (wrk on other cores): requests per second and p99.
#   3. paced:  about 1,000 list requests per second: p99 latency of a server that keeps up.
# With QR_TEST_POSTGRES set (tools/ci-postgres.sh bench/score_server/run_score_bench.sh) the post run is
# repeated on PostgreSQL. Needs a release build (cmake --preset release; the quillrun-server target), wrk
# and nginx (tools/install-deps.sh). Every request goes to 127.0.0.1 only.
# Usage: bench/score_server/run_score_bench.sh [BUILD_DIR] (default build/release)
# Environment: SECONDS_EACH (10), SERVER_CPUS, LOAD_CPUS (default 0,1 and 2,3; 0 and 1 on two cores).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/release}
server_bin=$build/server/quillrun-server
here=bench/score_server
seconds=${SECONDS_EACH:-10}
if [[ ! -x $server_bin ]]; then
  echo "no $server_bin: cmake --preset release && cmake --build --preset release --target quillrun-server" >&2
  exit 2
fi
for tool in wrk nginx taskset curl sqlite3; do
  command -v $tool >/dev/null || { echo "missing $tool (tools/install-deps.sh installs it)" >&2; exit 2; }
done
if [[ $(nproc) -ge 4 ]]; then
  server_cpus=${SERVER_CPUS:-0,1}; load_cpus=${LOAD_CPUS:-2,3}; threads=2
else
  server_cpus=${SERVER_CPUS:-0}; load_cpus=${LOAD_CPUS:-1}; threads=1
fi

work=$(mktemp -d /tmp/qr-score-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  [[ -n ${pg_db:-} ]] && psql -q "$QR_TEST_POSTGRES" -c "DROP DATABASE IF EXISTS $pg_db WITH (FORCE)" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
wait_for() { for _ in $(seq 100); do curl -s -o /dev/null "$1" && return 0; sleep 0.05; done; echo "no answer from $1" >&2; exit 1; }
# Requests/sec and the p99 latency (ms) from wrk --latency output.
rps() { awk '/^Requests\/sec:/ {print $2}' "$1"; }
p99() {
  awk '/^ +99%/ { v=$2; if (v ~ /us$/) { sub(/us/,"",v); v=v/1000 } else if (v ~ /ms$/) { sub(/ms/,"",v) }
                   else if (v ~ /s$/) { sub(/s/,"",v); v=v*1000 }; printf "%.2f", v }' "$1"
}

start_server() {  # DB -> sets server_url, adds the pid
  local port; port=$(free_port)
  taskset -c "$server_cpus" "$server_bin" --listen "127.0.0.1:$port" --db "$1" --threads "$threads" \
    --address-rate 0 --player-post-rate 0 2>"$work/server-$port.log" &
  pids+=($!)
  server_url="http://127.0.0.1:$port"
  wait_for "$server_url/"
}

post_run() {  # NAME DB COUNT_COMMAND
  local name=$1 db=$2 count=$3
  start_server "$db"
  taskset -c "$load_cpus" wrk -t"$threads" -c64 -d"${seconds}s" --latency -s "$here/post.lua" "$server_url" \
    >"$work/post-$name.txt" 2>&1
  local done_replies rows lost
  done_replies=$(awk '/^DONE/ {print $2}' "$work/post-$name.txt")
  rows=$(eval "$count")
  lost=$(( done_replies > rows ? done_replies - rows : 0 ))
  printf "%-34s %12s %10s   %s Done, %s rows, %s lost\n" "posts, $name" \
    "$(rps "$work/post-$name.txt")" "$(p99 "$work/post-$name.txt")" "$done_replies" "$rows" "$lost"
}

echo "score server benchmark: server on cpus $server_cpus, wrk on cpus $load_cpus, ${seconds}s per run"
printf "%-34s %12s %10s   %s\n" "run" "requests/s" "p99 ms" "notes"

sqlite_db=$work/scores.db
post_run "SQLite" "$sqlite_db" "sqlite3 '$sqlite_db' 'SELECT COUNT(*) FROM players'"
sqlite_url=$server_url
if [[ -n ${QR_TEST_POSTGRES:-} ]]; then
  pg_db=qr_bench_$$
  psql -q "$QR_TEST_POSTGRES" -c "CREATE DATABASE $pg_db" >/dev/null
  pg_url=${QR_TEST_POSTGRES%/*}/$pg_db
  post_run "PostgreSQL" "$pg_url" "psql -At '$pg_url' -c 'SELECT COUNT(*) FROM players'"
  pg_server_url=$server_url
fi

# The same 30-row reply as a static file for nginx; nginx answers a POST to a static file with 405, which
# error_page turns back into the file, so both servers get the identical request.
mkdir -p "$work/www" "$work/nginx"
curl -s -d "table=useZephtrack&limit=30" "$sqlite_url/GetScoreQR.php" >"$work/www/GetScoreQR.php"
reply_bytes=$(wc -c <"$work/www/GetScoreQR.php")
nginx_port=$(free_port)
cat >"$work/nginx/nginx.conf" <<CONF
worker_processes $threads;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/nginx/body;
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$nginx_port;
    root $work/www;
    default_type "text/plain; charset=utf-8";
    error_page 405 =200 \$uri;
  }
}
CONF
taskset -c "$server_cpus" nginx -c "$work/nginx/nginx.conf" -p "$work/nginx" -g "daemon off;" 2>"$work/nginx/start.log" &
pids+=($!)
wait_for "http://127.0.0.1:$nginx_port/GetScoreQR.php"

for target in "quillrun-server|$sqlite_url" "nginx (static file)|http://127.0.0.1:$nginx_port"; do
  label=${target%%|*}; url=${target#*|}
  taskset -c "$load_cpus" wrk -t"$threads" -c64 -d"${seconds}s" --latency -s "$here/list.lua" "$url/GetScoreQR.php" \
    >"$work/list-$label.txt" 2>&1
  printf "%-34s %12s %10s   %s-byte reply, 64 connections\n" "world list, $label" "$(rps "$work/list-$label.txt")" \
    "$(p99 "$work/list-$label.txt")" "$reply_bytes"
done
if [[ -n ${pg_server_url:-} ]]; then
  # PostgreSQL without a list cache (the default for it): every request is a query.
  taskset -c "$load_cpus" wrk -t"$threads" -c64 -d"${seconds}s" --latency -s "$here/list.lua" \
    "$pg_server_url/GetScoreQR.php" >"$work/list-pg.txt" 2>&1
  printf "%-34s %12s %10s   every request a query\n" "world list, PostgreSQL" "$(rps "$work/list-pg.txt")" \
    "$(p99 "$work/list-pg.txt")"
fi
ours=$(rps "$work/list-quillrun-server.txt"); theirs=$(rps "$work/list-nginx (static file).txt")
taskset -c "$load_cpus" wrk -t"$threads" -c10 -d"${seconds}s" --latency -s "$here/list_paced.lua" \
  "$sqlite_url/GetScoreQR.php" >"$work/paced.txt" 2>&1
printf "%-34s %12s %10s   10 connections, 10 ms apart\n" "world list, paced" "$(rps "$work/paced.txt")" \
  "$(p99 "$work/paced.txt")"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "quillrun-server / nginx: %.2fx requests per second\n", a / b }'
