#!/usr/bin/env bash
# The layers, lowest first: platform, core, controls, tools, app. A file may
# include its own layer and the layers below it, never one above.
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
[ $status -eq 0 ] && echo "layers: every include goes down"
exit $status
