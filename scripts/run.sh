#!/usr/bin/env bash
# Builds the game and runs it in a window. Arguments go to the game (see --help). Unless one
# is named with --api-url, a local lumo-server is started for the run (stopped when the game
# exits), so that remote configuration and house ads work with nothing set up.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lumo_build
server=()
if [[ " $* " != *" --api-url"* ]] && lumo_start_server; then
  server=(--api-url "$LUMO_SERVER_URL")
fi
"$BUILD/host/desktop/lumo" "${server[@]}" "$@"
