#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test.
#   scripts/test.sh [ctest arguments]             plain build in build/
#   scripts/test.sh --sanitize [ctest arguments]  AddressSanitizer + UndefinedBehaviorSanitizer
#                                                 build in build-asan/, every test
#   scripts/test.sh --tsan [ctest arguments]      ThreadSanitizer build in build-tsan/, the tests
#                                                 that run threads (LUMO_TSAN_TESTS)
#   scripts/test.sh --fuzz [--fuzz-seconds N]     each libFuzzer program for a short time, built
#                                                 with clang in build-fuzz/ (scripts/fuzz.sh)
# LUMO_BUILD_DIR names another build folder. The sanitizer options and suppressions are those
# of scripts/sanitize/ (see Sanitize.cmake); a plain `ctest` in the sanitizer build folders
# runs with them too.
if [ "${1:-}" = --fuzz ]; then
  shift
  exec "$(dirname "${BASH_SOURCE[0]}")/fuzz.sh" "$@"
fi
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The tests that start threads of ours: the scheduler's queue of functions handed over by
# other threads, the render texture's background save (headless and SDL, and the share picture
# saved through it), the texture cache's prefetch and the sprite sheets read in the background
# (alone, through the title screen and at a texture scale), large pictures shrunk in bands,
# the freeing of uploaded pictures' pixels, the level generator and verifier with several
# jobs, the HTTP client's and the downloader's worker threads against local servers (the
# platform's and the game's network tests) and the worker that loads libcurl, the maker's
# server (its handlers and stores on many request threads in process, and the lumo-server
# program, itself built with ThreadSanitizer, under the endpoint, game and PostgreSQL tests),
# and the JNI host on a thread the JVM has not seen yet. The asset generator's worker threads
# run under ThreadSanitizer while the build makes the assets. A plain `ctest` in build-tsan
# runs every test under it; the replays of the shipped level packs then take minutes each (the
# sanitized builds give the slow tests four times their limits: lumo_time_limit).
LUMO_TSAN_TESTS='^(SchedulerTest|CurlWorker|ImageReleaser|RenderTextureTest|SdlRenderTextureTest|ShareTest|SplashLayerTest|Generator|PackVerifier|HttpClientTest|DownloaderTest|ConfigLoadTest|KovAdTest|NetworkUtilsTest|ServerFlowTest|UrlImageLoaderTest|AccountsTest|ConfigFileTest|HouseAdsTest|SqliteFileTest|ServerEndpointsTest|ServerStopTest|ImageShrink)\.|^(Peers/HttpClientFaultTest|Peers/DownloaderFailureTest|Cases/SqliteStoreTest)\.|^ServerPostgres$|^SpriteSheetTest\.(AddImageTakesThePrefetchedPictureOnce|AddImageWaitsForTheBackgroundDecodingOfItsFile|ADeferredSheetDecodesItsPictureOnlyWhenAFrameIsUsed|ASheetReadInTheBackgroundIsTakenByItsLoading|PicturesDecodedAtATextureScaleKeepTheFilesSizeAndAreDecodedAgainWhenItRises)$|^JniHostTest\.AThreadNotYetAttachedIsAttached$'

sanitize=""
case "${1:-}" in
  --sanitize) sanitize=address; shift ;;
  --tsan) sanitize=thread; shift ;;
esac

if [ -z "$sanitize" ]; then
  lumo_build -DLUMO_WERROR=ON
  cd "$BUILD"
  exec ctest --output-on-failure -j "$JOBS" "$@"
fi

if [ "$sanitize" = address ]; then
  BUILD="${LUMO_BUILD_DIR:-$ROOT/build-asan}"
  tests=()
else
  BUILD="${LUMO_BUILD_DIR:-$ROOT/build-tsan}"
  tests=(-R "$LUMO_TSAN_TESTS")
fi
lumo_build -DLUMO_WERROR=ON -DLUMO_SANITIZE="$sanitize"
# The options the sanitized programs run with, for everything started from here.
source "$BUILD/sanitize-env.sh"
cd "$BUILD"
exec ctest --output-on-failure -j "$JOBS" "${tests[@]}" "$@"
