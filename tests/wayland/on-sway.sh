#!/usr/bin/env bash
# Runs a command natively on a real Wayland compositor: a headless sway with
# the desktop portal and its wlroots back-end (which picks a colour with
# grim and slurp), each on a session bus and runtime folder of their own.
# The user's click is played by a stand-in for slurp that names one pixel.
#
# Where they cannot start (something not installed, the compositor does not
# come up) the run is skipped with the reason: exit status 77. sway does not
# run as root; run as root, everything runs as the user "nobody".
set -u
SKIPPED=77
skip() {
  echo "SKIPPED: $*"
  exit $SKIPPED
}

if [ "${1:-}" != "--inside" ]; then
  for tool in sway grim dbus-daemon dbus-send pipewire setpriv; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
  done
  for program in /usr/libexec/xdg-desktop-portal /usr/libexec/xdg-desktop-portal-wlr; do
    [ -x "$program" ] || skip "$program is not installed"
  done
  ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 \
    || skip "Qt's Wayland plug-in (qt6-wayland) is not installed"
  dir="$(mktemp -d /tmp/qicaixia-sway-XXXXXX)"
  trap 'rm -rf "$dir"' EXIT
  chmod 700 "$dir"
  run=()
  script="$0"
  lsan="${LSAN_OPTIONS:-}"
  if [ "$(id -u)" -eq 0 ]; then
    # "nobody" may not reach the checkout (a clone in a private folder): it
    # gets its own copies of this script, the test program and the leak
    # suppressions.
    cp "$0" "$dir/on-sway.sh" && cp "$1" "$dir/test-program" || skip "cannot copy the test program"
    script="$dir/on-sway.sh"
    shift
    set -- "$dir/test-program" "$@"
    suppressions="$(printf '%s\n' "$lsan" | sed -n 's/.*suppressions=\([^:]*\).*/\1/p')"
    if [ -n "$suppressions" ]; then
      cp "$suppressions" "$dir/lsan.supp" || skip "cannot copy $suppressions"
      lsan="${lsan/suppressions=$suppressions/suppressions=$dir/lsan.supp}"
    fi
    chown -R nobody "$dir"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
  fi
  "${run[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$dir" XDG_RUNTIME_DIR="$dir" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" LSAN_OPTIONS="$lsan" \
    bash "$script" --inside "$@"
  exit $?
fi
shift

dir="$XDG_RUNTIME_DIR"
cd "$dir" || exit 1
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap cleanup EXIT

# The compositor: no screen, no input devices, drawn in memory.
: >"$dir/sway.conf"
WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$dir/sway.conf" >"$dir/sway.log" 2>&1 &
pids+=($!)
socket=""
for _ in $(seq 100); do
  socket="$(cd "$dir" && ls -1 | grep -E '^wayland-[0-9]+$' | head -1)"
  [ -n "$socket" ] && break
  kill -0 "${pids[0]}" 2>/dev/null || break
  sleep 0.1
done
[ -n "$socket" ] || { cat "$dir/sway.log" >&2; skip "sway did not start"; }
export WAYLAND_DISPLAY="$socket" XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway

# The click: slurp would let the user choose a pixel; this one names it.
mkdir "$dir/bin"
cat >"$dir/bin/slurp" <<'SLURP'
#!/bin/sh
echo "100,100 1x1"
SLURP
chmod 755 "$dir/bin/slurp"
export PATH="$dir/bin:$PATH"

# The session bus, which starts the portals when first asked.
cat >"$dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$dir</listen>
  <auth>EXTERNAL</auth>
  <servicedir>/usr/share/dbus-1/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
exec 3< <(dbus-daemon --config-file="$dir/bus.conf" --nofork --print-address=1 2>"$dir/bus.log")
pids+=($!)
read -r -t 10 address <&3 || skip "dbus-daemon did not start"
export DBUS_SESSION_BUS_ADDRESS="$address"
# The wlroots portal will not start without PipeWire (for screen casts).
pipewire >"$dir/pipewire.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -S "$dir/pipewire-0" ] && break
  sleep 0.1
done
[ -S "$dir/pipewire-0" ] || skip "pipewire did not start"

# The portal and its back-ends start when first asked, which takes a while
# on a busy machine (the portal may even give up on a back-end's start
# once): asked here, unhurried and again if need be, so that the test's own
# pick meets them running.
warm=1
for _ in 1 2 3; do
  dbus-send --session --print-reply --reply-timeout=120000 --dest=org.freedesktop.portal.Desktop \
    /org/freedesktop/portal/desktop org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.portal.Screenshot string:version >/dev/null 2>>"$dir/warm.log" && { warm=0; break; }
done
[ $warm -eq 0 ] || { cat "$dir/warm.log" >&2; skip "the desktop portal did not answer"; }

QT_QPA_PLATFORM=wayland "$@"
status=$?
if [ $status -ne 0 ]; then
  echo "--- sway" >&2; tail -20 "$dir/sway.log" >&2
  echo "--- bus" >&2; tail -20 "$dir/bus.log" >&2
fi
exit $status
