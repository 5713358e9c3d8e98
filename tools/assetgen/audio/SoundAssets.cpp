// Registers every sound the game plays: the effects and one music track per season.
// Effects: "sfx/start.mp3" (clicks, taps, screen changes, ripple bursts), "sfx/move.mp3",
// "sfx/win.mp3" (solved levels and rewards), "sfx/camera.mp3". Music by skin: summer, night
// and lotus "sfx/bg.mp3"; cherry blossom and palace "sfx/spring_bg.mp3"; maple, bamboo and
// gingko "sfx/fall_bg.mp3"; winter "sfx/winter_bg.mp3"; rain "sfx/rain_bg.mp3".
#include "tools/assetgen/AssetRegistry.h"
#include "tools/assetgen/audio/Mp3Encoder.h"
#include "tools/assetgen/audio/MusicTrack.h"
#include "tools/assetgen/audio/SoundEffects.h"

namespace assetgen {

namespace {

constexpr int kEffectKbps = 128;
constexpr int kMusicKbps = 96;
constexpr float kMusicPeak = 0.25f;  // −12 dBFS: quiet enough to play for a long time

void addEffect(AssetRegistry& registry, const char* path, audio::SoundBuffer (*make)()) {
    registry.addFile({path, [make] { return audio::Mp3Encoder::encode(make().samples(), kEffectKbps, 2); }});
}

void addMusic(AssetRegistry& registry, const char* path, audio::MusicTrack::Style (*style)()) {
    registry.addFile({path, [style] {
                          return audio::Mp3Encoder::encode(
                              audio::MusicTrack::render(style(), kMusicPeak).samples(), kMusicKbps, 5);
                      }});
}

}  // namespace

void registerSounds(AssetRegistry& registry) {
    addEffect(registry, "sfx/start.mp3", &audio::SoundEffects::start);
    addEffect(registry, "sfx/move.mp3", &audio::SoundEffects::move);
    addEffect(registry, "sfx/win.mp3", &audio::SoundEffects::win);
    addEffect(registry, "sfx/camera.mp3", &audio::SoundEffects::camera);

    addMusic(registry, "sfx/bg.mp3", &audio::MusicTrack::summer);
    addMusic(registry, "sfx/spring_bg.mp3", &audio::MusicTrack::spring);
    addMusic(registry, "sfx/fall_bg.mp3", &audio::MusicTrack::autumn);
    addMusic(registry, "sfx/winter_bg.mp3", &audio::MusicTrack::winter);
    addMusic(registry, "sfx/rain_bg.mp3", &audio::MusicTrack::rain);
}

}  // namespace assetgen
