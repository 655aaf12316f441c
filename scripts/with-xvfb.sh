#!/usr/bin/env bash
# Runs a command under a private virtual X server, so that tests running in
# parallel never share a clipboard, focus or windows. The server picks its
# own free display number (-displayfd), which avoids races between starts.
set -u
dir="$(mktemp -d)"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$dir/display" 2>/dev/null &
server=$!
if ! read -r -t 20 number <"$dir/display"; then
  echo "with-xvfb: the X server did not start" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
rm -rf "$dir"
DISPLAY=":$number" "$@"
status=$?
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit "$status"
