#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Idempotent and non-interactive: packages already present are skipped, and
# apt-get runs only when something is missing.
#   --fuzz   also clang and its libFuzzer runtime (scripts/test.sh --fuzz)
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake pkg-config git
  # platform: window, GL, audio, text, images
  libsdl2-dev libsdl2-mixer-dev libgles-dev libegl-dev libgl1-mesa-dri libfreetype-dev
  libpng-dev libjpeg62-turbo-dev libstb-dev fonts-wqy-microhei
  # game: JSON, digests, HTTP
  libjsoncpp-dev libssl-dev libcurl4-openssl-dev
  # command lines of the desktop program and the tools (header-only)
  libcli11-dev
  # asset generator: vector drawing, fonts, MP3 encoding
  libcairo2-dev libpango1.0-dev libfontconfig-dev libmp3lame-dev
  # tests and benchmarks: GoogleTest, Google Benchmark, a JVM for the JNI host, Xvfb for screenshots
  googletest libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless xvfb xauth
  # the README pictures (scripts/screenshots.sh): palette PNGs
  pngquant
  # source formatting (scripts/format.sh)
  clang-format
)
if [ "${1:-}" = "--fuzz" ]; then
  # the libFuzzer programs of fuzz/: clang with its sanitizer and fuzzer runtimes
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "install-deps: not root and no sudo; install these packages: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
