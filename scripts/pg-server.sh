#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away PostgreSQL server for the tests and benchmarks, in a folder of its own:
#   pg-server.sh start DIR [PORT]   initdb and start it on a Unix socket in DIR and on
#                                   127.0.0.1:PORT (default: a port free at the moment); prints
#                                   the address of its "postgres" database on the socket, with the
#                                   port. The socket lets anyone in; 127.0.0.1 wants the password
#                                   "melvane-test" (PGPASSWORD). Servers started at once by other
#                                   runs take other ports.
#   pg-server.sh stop DIR           stop it (the folder is left for the caller to remove)
#   pg-server.sh restart DIR        stop it at once and start it again
# The server refuses to run as root; root runs it as the "postgres" user the package makes.
set -euo pipefail
action=${1:?start, stop or restart}
dir=$(realpath -m "${2:?folder}")
bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
# A TCP port of 127.0.0.1 nothing listens on now, below the range the system hands to clients.
free_port() {
  local port
  while :; do
    port=$((20000 + RANDOM % 12000))
    (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || break
  done
  echo "$port"
}
case "$action" in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  echo melvane-test >"$dir/password"
  as_owner "$bin/initdb" -D "$dir/data" -U postgres --auth-local=trust \
    --auth-host=scram-sha-256 --pwfile="$dir/password" -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  # A port another server takes between the choice and the start fails the start: it is chosen
  # again, a few times.
  for attempt in 1 2 3 4 5; do
    port=${3:-$(free_port)}
    if as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -c listen_addresses=127.0.0.1 -p $port -c fsync=off" start >/dev/null; then
      break
    fi
    if [ -n "${3:-}" ] || [ "$attempt" -eq 5 ]; then
      echo "pg-server.sh: the server did not start; see $dir/server.log" >&2
      exit 1
    fi
  done
  encoded=${dir//%/%25}
  encoded=${encoded//\//%2F}
  encoded=${encoded// /%20}
  echo "postgresql://postgres@$encoded:$port/postgres"
  ;;
stop)
  as_owner "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null
  ;;
restart)
  as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -m immediate -w restart >/dev/null
  ;;
*)
  echo "usage: $0 start DIR [PORT] | stop DIR | restart DIR" >&2
  exit 2
  ;;
esac
