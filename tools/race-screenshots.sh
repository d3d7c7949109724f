#!/usr/bin/env bash
# The online race's screenshots (docs/screenshots/race), made by the real game: a room service on
# loopback and two games drawing offscreen at wall-clock speed, each from its own script and fresh data
# folder. Usage: tools/race-screenshots.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
game="$build/apps/quillrun/quillrun"
service="$build/server/rooms/quillrun-rooms"
out="$root/docs/screenshots/race"
work="$(mktemp -d)"
port=$((40000 + RANDOM % 20000))

"$service" --listen "127.0.0.1:$port" >"$work/rooms.log" 2>&1 &
service_pid=$!
trap 'kill "$service_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 0.5

# Two games at once; `first` and `second` are script names under docs/screenshots/race, `seeds` theirs.
pair() {
    local first="$1" second="$2" seed1="$3" seed2="$4"
    "$game" --screenshot "$out" --realtime --seed "$seed1" --room-server "127.0.0.1:$port" \
        --data-dir "$work/$first" --script "$out/$first.txt" >"$work/$first.out" &
    local pid=$!
    sleep 0.3
    "$game" --screenshot "$out" --realtime --seed "$seed2" --room-server "127.0.0.1:$port" \
        --data-dir "$work/$second" --script "$out/$second.txt" >"$work/$second.out"
    wait "$pid"
    cat "$work/$first.out" "$work/$second.out"
}

pair winner loser 1 1
pair lobby_host lobby_guest 1 2
