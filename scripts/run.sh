#!/usr/bin/env bash
# Builds the game and runs it in a window. Arguments go to the game (see --help).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
lumo_build
exec "$BUILD/host/desktop/lumo" "$@"
