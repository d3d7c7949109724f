#!/usr/bin/env bash
# Runs a command with a throwaway PostgreSQL cluster: initdb in a temporary folder, a free port on
# 127.0.0.1 only, trust authentication for the one local user. QR_TEST_POSTGRES holds its connection string
# for the command (the server tests read it); the cluster is stopped and deleted afterwards, whatever the
# command's outcome. PostgreSQL refuses to run as root, so as root the cluster runs as the user nobody.
# Usage: tools/ci-postgres.sh COMMAND [ARGS...]     e.g. tools/ci-postgres.sh make test
set -euo pipefail

if [[ $# -eq 0 ]]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -z "$bindir" || ! -x "$bindir/initdb" ]]; then
  echo "ci-postgres: PostgreSQL is not installed (apt-get install postgresql); running without it" >&2
  exec "$@"
fi

as_owner=()
if [[ $(id -u) -eq 0 ]]; then
  as_owner=(runuser -u nobody --)
fi

dir=$(mktemp -d /tmp/qr-postgres.XXXXXX)
chmod 755 "$dir"
[[ ${#as_owner[@]} -eq 0 ]] || chown nobody "$dir"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

stop_cluster() {
  "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
}
trap stop_cluster EXIT

"${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U quillrun --auth=trust --locale=C -E UTF8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }
"${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-p $port -h 127.0.0.1 -k $dir -c max_connections=300" start >/dev/null ||
  { cat "$dir/server.log" >&2; exit 1; }

export QR_TEST_POSTGRES="postgresql://quillrun@127.0.0.1:$port/postgres"
echo "ci-postgres: PostgreSQL on 127.0.0.1:$port for: $*"
status=0
"$@" || status=$?
exit $status
