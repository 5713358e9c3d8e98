# Shared by run.sh and test.sh: install what is missing, configure and build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${LUMO_BUILD_DIR:-$ROOT/build}"
JOBS="${LUMO_JOBS:-$(nproc)}"

"$ROOT/scripts/install-deps.sh"

lumo_build() {
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$BUILD" -j "$JOBS"
}

# Starts the maker's server of this build (lumo-server) on 127.0.0.1 and a free port, its
# SQLite file in $XDG_DATA_HOME/lumo-server, and sets LUMO_SERVER_URL to its address. The
# server is stopped when the calling script exits. Returns 1 (LUMO_SERVER_URL empty) when it
# cannot be started; the game then plays without a server.
lumo_start_server() {
  LUMO_SERVER_URL=""
  local bin="$BUILD/server/lumo-server"
  [[ -x "$bin" ]] || { echo "lumo-server was not built; playing without a server" >&2; return 1; }
  local data="${XDG_DATA_HOME:-$HOME/.local/share}/lumo-server"
  mkdir -p "$data"
  local out
  out="$(mktemp)"
  "$bin" --host 127.0.0.1 --port 0 --db "$data/server.db" >"$out" 2>>"$data/server.log" &
  LUMO_SERVER_PID=$!
  trap 'kill "$LUMO_SERVER_PID" 2>/dev/null; wait "$LUMO_SERVER_PID" 2>/dev/null; rm -f "'"$out"'"' EXIT
  local line="" i
  for i in $(seq 1 100); do
    line="$(head -n 1 "$out" 2>/dev/null || true)"
    [[ "$line" == "listening on "* ]] && break
    kill -0 "$LUMO_SERVER_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [[ "$line" != "listening on "* ]]; then
    echo "lumo-server did not start (see $data/server.log); playing without a server" >&2
    return 1
  fi
  LUMO_SERVER_URL="http://${line#listening on }/"
  echo "lumo-server at $LUMO_SERVER_URL (data in $data)" >&2
}
