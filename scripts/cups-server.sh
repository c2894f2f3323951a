#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away CUPS print server for the tests, in a folder of its own:
#   cups-server.sh start DIR   start it on the Unix socket DIR/cups.sock with two raw queues:
#                              "MelvaneFile" writes each job as it came to DIR/out/printed, and
#                              "MelvaneRefuses" rejects every job; prints the
#                              socket's path (the value of CUPS_SERVER for its clients)
#   cups-server.sh stop DIR    stop it (the folder is left for the caller to remove)
set -euo pipefail
action=${1:?start or stop}
dir=$(realpath -m "${2:?folder}")
case "$action" in
start)
  mkdir -p "$dir"/{spool,cache,state,log,out,bin/backend}
  ln -sfn /usr/lib/cups/daemon "$dir/bin/daemon"
  # The job as it came, into the file: a raw queue runs no filter.
  cat >"$dir/bin/backend/melvanefile" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && exit 0
umask 022
out="${DEVICE_URI#melvanefile:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$out.part" && mv "$out.part" "$out"
BACKEND
  chmod 755 "$dir/bin/backend/melvanefile"
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
LogLevel warn
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
  {
    echo "ServerRoot $dir"
    echo "RequestRoot $dir/spool"
    echo "CacheDir $dir/cache"
    echo "StateDir $dir/state"
    echo "ErrorLog $dir/log/error_log"
    echo "AccessLog $dir/log/access_log"
    echo "PageLog $dir/log/page_log"
    echo "ServerBin $dir/bin"
    # The server will not run its jobs as root: root gives them to the "lp" user.
    if [ "$(id -u)" -eq 0 ]; then
      echo "User lp"
      echo "Group lp"
    fi
  } >"$dir/cups-files.conf"
  if [ "$(id -u)" -eq 0 ]; then
    chgrp -R lp "$dir"
    chmod 775 "$dir" "$dir/out"
  fi
  /usr/sbin/cupsd -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" </dev/null >/dev/null 2>&1 &
  echo $! >"$dir/cupsd.pid"
  for _ in $(seq 100); do
    [ -S "$dir/cups.sock" ] && lpstat -h "$dir/cups.sock" -r >/dev/null 2>&1 && break
    sleep 0.1
  done
  lpadmin -h "$dir/cups.sock" -p MelvaneFile -v "melvanefile:$dir/out/printed" -E
  lpadmin -h "$dir/cups.sock" -p MelvaneRefuses -v melvanefile:/dev/null -E
  cupsreject -h "$dir/cups.sock" MelvaneRefuses
  echo "$dir/cups.sock"
  ;;
stop)
  if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
  fi
  ;;
*)
  echo "cups-server.sh: start or stop" >&2
  exit 2
  ;;
esac
