#!/usr/bin/env bash
# Formats every C and C++ source of the repository with the .clang-format at its root.
#   scripts/format.sh            rewrites the files that differ, in place
#   scripts/format.sh --check    changes nothing; lists the files that differ and exits 1 if any
# Files are those git tracks plus new ones not ignored. CLANG_FORMAT names another binary;
# the default is the clang-format scripts/install-deps.sh installs (Debian's, version 14):
# other versions format some constructs differently.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"

check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

CLANG_FORMAT="${CLANG_FORMAT:-clang-format}"
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  "$ROOT/scripts/install-deps.sh"
fi
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "format: $CLANG_FORMAT not found" >&2
  exit 2
fi

mapfile -d '' files < <(git ls-files -z --cached --others --exclude-standard -- \
  '*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inl')

# The files of "$@" whose formatted text is not their text, sorted; one clang-format per
# file, on every core.
differing() {
  printf '%s\0' "$@" |
    xargs -0 -r -n 16 -P "$(nproc)" sh -c \
      'for f; do [ -f "$f" ] && ! "$0" --style=file "$f" | cmp -s - "$f" && printf "%s\n" "$f"; done; exit 0' \
      "$CLANG_FORMAT" | sort
}

mapfile -t differ < <(differing "${files[@]}")
if [ "$check" -eq 1 ]; then
  if [ ${#differ[@]} -eq 0 ]; then exit 0; fi
  printf '%s\n' "${differ[@]}"
  echo "format: ${#differ[@]} file(s) differ from .clang-format; scripts/format.sh rewrites them" >&2
  exit 1
fi

# clang-format does not always reach its fixed point at once (a table of braced lists with a
# trailing comment reflows again on the next pass): the files that still differ go again.
if [ ${#differ[@]} -gt 0 ]; then printf 'formatted %s\n' "${differ[@]}"; fi
for pass in 1 2 3; do
  if [ ${#differ[@]} -eq 0 ]; then exit 0; fi
  printf '%s\0' "${differ[@]}" | xargs -0 -n 16 -P "$(nproc)" "$CLANG_FORMAT" --style=file -i
  mapfile -t differ < <(differing "${differ[@]}")
done
printf '%s\n' "${differ[@]}"
echo "format: clang-format keeps changing these file(s)" >&2
exit 1
