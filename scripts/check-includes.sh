#!/usr/bin/env bash
# Fails, naming each line, when an include breaks the layers: platform/ includes nothing of
# game/, content/ or app/; game/ includes no SDL, OpenGL, OpenAL or SQLite header (it sees only
# the platform's interfaces); content/ includes nothing of app/.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
# check DIR PATTERN WHY: every tracked C++ file under DIR whose includes match PATTERN.
check() {
  local found
  found=$(git ls-files -z -- "$1/*.cpp" "$1/*.h" |
          xargs -0 -r grep -nE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"]($2)" || true)
  if [[ -n $found ]]; then
    printf '%s:\n%s\n' "$3" "$found" >&2
    status=1
  fi
}
check platform 'game/|content/|app/' 'platform includes a layer above it'
check game 'SDL|GL/|GLES|EGL/|epoxy/|AL/|sqlite3' 'game includes a library only the platform may use'
check content 'app/' 'content includes the app layer'
if ((status == 0)); then echo "includes: every layer rule holds"; fi
exit "$status"
