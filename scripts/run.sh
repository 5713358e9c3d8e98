#!/usr/bin/env bash
# Builds what the game needs and runs it in a window. Arguments go to the game (see --help).
# Unless one is named with --api-url, a local lumo-server is started for the run (stopped when
# the game exits), so that remote configuration and house ads work with nothing set up.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The program and its packaged assets (the drawn pictures and sounds, the level files) and the
# local server; the tests, benchmarks and fuzz targets are left to scripts/test.sh.
RUN_TARGETS=(lumo lumo_assets lumo_level_assets lumo-server)
lumo_build_targets "${RUN_TARGETS[@]}"
server=()
if [[ " $* " != *" --api-url"* ]] && lumo_start_server; then
  server=(--api-url "$LUMO_SERVER_URL")
fi
"$BUILD/host/desktop/lumo" "${server[@]}" "$@"
