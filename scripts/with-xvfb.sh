#!/usr/bin/env bash
# Runs a command under a private virtual X server, so that tests running in
# parallel never share a clipboard, focus or windows. The server picks its
# own free display number (-displayfd), which avoids races between starts.
# QICAIXIA_SCREEN sets the screen (default 1920x1080x24); with
# QICAIXIA_WINDOW_MANAGER=openbox a window manager runs on it too, with a
# configuration folder of its own (the tests wait until it has taken charge).
set -u
# The command runs on this X server alone, not on a Wayland desktop the
# caller may sit at.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
dir="$(mktemp -d)"
mkfifo "$dir/display"
Xvfb -displayfd 3 -screen 0 "${QICAIXIA_SCREEN:-1920x1080x24}" -nolisten tcp 3>"$dir/display" 2>/dev/null &
server=$!
if ! read -r -t 20 number <"$dir/display"; then
  echo "with-xvfb: the X server did not start" >&2
  kill "$server" 2>/dev/null
  rm -rf "$dir"
  exit 1
fi
manager=""
if [ -n "${QICAIXIA_WINDOW_MANAGER:-}" ] && command -v "$QICAIXIA_WINDOW_MANAGER" >/dev/null; then
  mkdir "$dir/config"
  DISPLAY=":$number" XDG_CONFIG_HOME="$dir/config" "$QICAIXIA_WINDOW_MANAGER" --sm-disable >/dev/null 2>&1 &
  manager=$!
fi
DISPLAY=":$number" "$@"
status=$?
[ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
rm -rf "$dir"
exit "$status"
