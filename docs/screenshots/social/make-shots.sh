#!/usr/bin/env bash
# Makes the pictures of docs/screenshots/social with the real game.
#  - balloon.txt on the balloon world (tests/data/balloon_world): the balloon in the air, the harbour, the
#    bonus road, the prize box.
#  - social.txt (written here) on a fresh data folder whose score server file first gets two players with
#    profiles, pictures, scores and an invitation each (made through quillrun-server on loopback, as their
#    own games would make them); the player then makes a profile in the profile box and accepts both
#    invitations in the friends box, then opens the results page's friends tab.
#   docs/screenshots/social/make-shots.sh [BUILD_DIR]    (default build/release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${1:-$root/build/release}
work=$(mktemp -d)
trap 'rm -rf "$work"; [[ -n "${server:-}" ]] && kill "$server" 2>/dev/null || true' EXIT

# ---- the balloon and the bonus road ----
mkdir -p "$work/assets"
ln -s "$root/assets/l10n" "$work/assets/l10n"
cp -r "$root/tests/data/balloon_world/track" "$work/assets/track"
QUILLRUN_ASSETS="$work/assets" SDL_VIDEODRIVER=offscreen "$build/apps/quillrun/quillrun" --screenshot "$here" \
    --script "$here/balloon.txt" --data-dir "$work/balloon"

# ---- the profile box and the friends box ----
data="$work/social"
mkdir -p "$data"
port=$((20000 + RANDOM % 20000))
"$build/server/quillrun-server" --listen "127.0.0.1:$port" --db "$data/scores.db" 2>/dev/null &
server=$!
base="http://127.0.0.1:$port/"
for _ in $(seq 50); do curl -s -o /dev/null "$base" && break; sleep 0.1; done

# A 128 x 128 face on a coloured ground, as PNG in base 64 (python3 is one of the build's packages).
face() {  # red green blue
    python3 - "$@" <<'PY'
import base64, struct, sys, zlib
r, g, b = (int(v) for v in sys.argv[1:4])
rows = []
for y in range(128):
    row = bytearray([0])
    for x in range(128):
        dx, dy = x - 64, y - 60
        head = dx * dx + dy * dy < 34 * 34
        eye = (abs(dx) - 13) ** 2 + (dy + 8) ** 2 < 25
        smile = 14 < dy < 20 and abs(dx) < 16 - (dy - 14)
        body = y > 98 and abs(dx) < 50 - (128 - y) // 2
        c = (30, 30, 40) if (eye or smile) and head else (255, 214, 170) if head else \
            (250, 250, 250) if body else (r, g, b)
        row += bytes(c)
    rows.append(bytes(row))
def chunk(t, d): return struct.pack('>I', len(d)) + t + d + struct.pack('>I', zlib.crc32(t + d) & 0xffffffff)
png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 128, 128, 8, 2, 0, 0, 0)) + \
      chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b'')
print(base64.b64encode(png).decode())
PY
}
# Makes a player's profile, posts its score and prints an invitation code of it.
friend() {  # id name score red green blue
    local reply key publicId
    reply=$(curl -s --data-urlencode "idUser=$1" --data-urlencode "name=$2" \
        --data-urlencode "picture=$(face "$4" "$5" "$6")" "${base}SocialLogin.php")
    key=${reply##*;}
    publicId=${reply%%;*}
    curl -s -o /dev/null -d "table=useZephtrack&idUser=$1&name=$2&avatar=${base}${publicId}/picture&score=$3&country=CN&win=0&lose=0&fail=0" \
        "${base}PostScoreQR.php"
    curl -s -d "idUser=$1&key=$key" "${base}SocialInvite.php"
}
mia=$(friend m1a0000000000001 Mia 2400 255 120 150)
leo=$(friend 1e00000000000002 Leo 1500 90 200 120)
kill "$server"
wait "$server" 2>/dev/null || true
server=

cat > "$work/social.txt" <<SCRIPT
# The player makes a profile and accepts the invitations of two friends (codes $mia and $leo).
scene MainGame 60
wait 2.5
press Canvas/ContainUIMenu/ButtonFriends
wait 1
press Canvas/Dialogs/FriendsBox/PanelLogin/ButtonLogin
wait 1
tap 240 490     # the name field
type Kai
press Canvas/Dialogs/ProfileBox/ButtonNext
wait 1
shot profile_box
press Canvas/Dialogs/ProfileBox/ButtonSave
wait 1.5
press Canvas/Dialogs/ProfileBox/ButtonClose
wait 0.8
tap 180 635     # the code field
type $mia
press Canvas/Dialogs/FriendsBox/ButtonAccept
wait 1.5
tap 180 635
type $leo
press Canvas/Dialogs/FriendsBox/ButtonAccept
wait 1.5
press Canvas/Dialogs/FriendsBox/ButtonClose
wait 0.8
press Canvas/ContainUIMenu/ButtonFriends
wait 2.5
shot friends_list
press Canvas/Dialogs/FriendsBox/ButtonClose
wait 0.8
press Canvas/ContainUIMenu/ButtonRanking
wait 1
press ContainAchievement/Canvas/Lists/ButtonTopFacebook
wait 2.5
press Canvas/Dialogs/HouseCard/ButtonClose
wait 0.5
shot friends_tab
SCRIPT
SDL_VIDEODRIVER=offscreen "$build/apps/quillrun/quillrun" --screenshot "$here" --script "$work/social.txt" \
    --data-dir "$data"
