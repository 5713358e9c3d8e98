#!/usr/bin/env bash
# Builds what the game needs and runs it in a window. Arguments go to the game (see --help).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
# The program and its packaged assets (the drawn pictures and sounds, the level files); the
# tests, benchmarks and fuzz targets are left to scripts/test.sh.
RUN_TARGETS=(lumo lumo_assets lumo_level_assets)
lumo_build_targets "${RUN_TARGETS[@]}"
exec "$BUILD/host/desktop/lumo" "$@"
