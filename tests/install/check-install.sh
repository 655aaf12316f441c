#!/usr/bin/env bash
# cmake --install into a fresh prefix: the files are where a desktop looks
# for them, the desktop entry is valid, and the installed program starts
# from there and keeps its files in the per-user data folder.
#   check-install.sh CMAKE BUILD_DIR
set -u
cmake="$1"
build="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tmp="$(mktemp -d)"
# The read-only program folder would keep the files from being removed.
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT
prefix="$tmp/prefix"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}

"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  echo "FAIL: cmake --install"
  exit 1
}

program="$prefix/bin/qicaixia"
helper="$prefix/libexec/qicaixia/qicaixia-metafile"
entry="$prefix/share/applications/qicaixia.desktop"
icon="$prefix/share/icons/hicolor/scalable/apps/qicaixia.svg"
[ -x "$program" ] || fail "no program at $program"
[ -x "$helper" ] || fail "no metafile helper at $helper"
[ -f "$icon" ] || fail "no icon at $icon"
[ -f "$entry" ] || { fail "no desktop entry at $entry"; exit 1; }

# The entry as the application menu reads it.
for line in 'Type=Application' 'Name=綺彩匣' "Exec=\"$program\"" 'Icon=qicaixia' 'Categories=Graphics;Qt;'; do
  grep -qxF "$line" "$entry" || fail "the desktop entry lacks the line $line"
done
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
else
  echo "skipped: desktop-file-validate is missing (package desktop-file-utils)"
fi

# As a system-wide installation, the program's folder is not writable; the
# user's home is a fresh one.
chmod a-w "$prefix/bin"
home="$tmp/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
output="$(cd "$tmp" && env -u QICAIXIA_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
  HOME="$home" XDG_RUNTIME_DIR="$home/runtime" QICAIXIA_QUIT_WHEN_SHOWN=1 QT_QPA_PLATFORM=xcb \
  timeout 120 bash "$here/../../scripts/with-xvfb.sh" "$program" 2>"$tmp/program.err")"
code=$?
if [ $code -ne 0 ] || [ "$output" != "shown" ]; then
  cat "$tmp/program.err"
  fail "the installed program did not start and show its window (status $code, said '$output')"
fi
data="$home/.local/share/綺彩匣"
[ -f "$data/configs/config.ini" ] || fail "no settings file in the per-user data folder $data"
[ -d "$data/colors" ] || fail "no swatch folder in the per-user data folder $data"
extra="$(ls -A "$prefix/bin" | grep -vx qicaixia)"
[ -z "$extra" ] || fail "files made in the program's folder: $extra"

[ $status -eq 0 ] && echo "install: the files are in place and the installed program runs"
exit $status
