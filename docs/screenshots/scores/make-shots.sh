#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/scores with the real game: a fresh data folder, whose score
# server file first gets a few other players' scores (posted to quillrun-server on loopback, as any game
# would post them), then the game run by shots.txt with its own built-in server on that file.
#   docs/screenshots/scores/make-shots.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/release}
data=$(mktemp -d)
trap 'rm -rf "$data"; [[ -n "${server:-}" ]] && kill "$server" 2>/dev/null || true' EXIT

port=$((20000 + RANDOM % 20000))
"$build/server/quillrun-server" --listen "127.0.0.1:$port" --db "$data/scores.db" 2>/dev/null &
server=$!
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$port/" && break; sleep 0.1; done
post() {  # id name score
    curl -s -o /dev/null -d "table=useZephtrack&idUser=$1&name=$2&avatar=Null&score=$3&country=CN&win=0&lose=0&fail=0" \
        "http://127.0.0.1:$port/PostScoreQR.php"
}
post a11ce Mia 2400
post b0b0b Leo 1500
post c4c4c Ana 700
post d3d3d Kai 350
kill "$server"
wait "$server" 2>/dev/null || true
server=

SDL_VIDEODRIVER=offscreen "$build/apps/quillrun/quillrun" --screenshot "$here" --script "$here/shots.txt" \
    --data-dir "$data"
