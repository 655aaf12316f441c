#!/usr/bin/env bash
# The layers, lowest first: platform, core, controls, tools, app. A file may
# include its own layer and the layers below it, never one above. The core
# library (src/core and src/platform/core) includes of the platform only its
# own part, which needs no widgets.
set -u
cd "$(dirname "${BASH_SOURCE[0]}")/.."
status=0
check() {
  local layer="$1" above="$2"
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($above)/" "src/$layer" 2>/dev/null)
  if [ -n "$hits" ]; then
    echo "src/$layer includes a layer above it:"
    echo "$hits"
    status=1
  fi
}
check platform "controls|tools|app"
check core "controls|tools|app"
check controls "tools|app"
check tools "app"
hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"platform/" src/core src/platform/core 2>/dev/null \
  | grep -vE "#[[:space:]]*include[[:space:]]*\"platform/core/")
if [ -n "$hits" ]; then
  echo "the core library includes platform code outside src/platform/core:"
  echo "$hits"
  status=1
fi
[ $status -eq 0 ] && echo "layers: every include goes down"
exit $status
