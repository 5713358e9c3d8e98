# Shared by the screenshot scripts: where a button is, read from scene dumps of headless runs.
# Expects LUMO (the program), WORK (a scratch folder) and SEED; LUMO_ARGS (an array, may be
# empty) adds flags to every headless run, e.g. the window size.
LUMO_ARGS=("${LUMO_ARGS[@]+"${LUMO_ARGS[@]}"}")

# centre DUMP PREFIX: "X Y", the centre of the first shown node whose sprite frame (or picture
# file) starts with PREFIX, read from the program's scene dump (one key a line).
centre() {
  awk -v want="$2" '
    /^[ \t]*\{/ { d++; bn[d] = 0; pic[d] = ""; shown[d] = 1 }
    /"bbox" :/ { inbox = 1; next }
    inbox && /\]/ { inbox = 0 }
    inbox && /[0-9]/ { v = $0; gsub(/[ ,\t]/, "", v); b[d, bn[d]++] = v + 0 }
    /"(frame|file)" :/ { v = $0; sub(/^[^:]*: *"/, "", v); sub(/",?[ \t]*$/, "", v); pic[d] = v }
    /"visible" : false/ { shown[d] = 0 }
    /^[ \t]*\}/ {
      if (!done && shown[d] && index(pic[d], want) == 1 && bn[d] == 4) {
        printf "%.0f %.0f\n", b[d, 0] + b[d, 2] / 2, b[d, 1] + b[d, 3] / 2; done = 1
      }
      d--
    }' "$1"
}

# probe LANG DATA STEPS...: runs the steps headless on a copy of the profile DATA, then dumps
# the scene to $WORK/probe.json.
probe() {
  local lang="$1" data="$2"
  shift 2
  rm -rf "$WORK/probe-data" && cp -r "$data" "$WORK/probe-data"
  printf '%s\n' "$@" "dump $WORK/probe.json" > "$WORK/probe.txt"
  "$LUMO" --headless --seed "$SEED" --lang "$lang" --writable "$WORK/probe-data" "${LUMO_ARGS[@]}" \
    --script "$WORK/probe.txt" \
    > "$WORK/probe.log" 2>&1 || { cat "$WORK/probe.log" >&2; return 1; }
}

# at LANG DATA PREFIX STEPS...: where the button PREFIX is after the steps.
at() {
  local lang="$1" data="$2" prefix="$3" where
  shift 3
  probe "$lang" "$data" "$@"
  where="$(centre "$WORK/probe.json" "$prefix")"
  if [ -z "$where" ]; then
    echo "screenshots: no $prefix on the screen ($lang)" >&2
    return 1
  fi
  echo "$where"
}
