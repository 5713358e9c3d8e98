#pragma once
// The game's six sound effects and the background music of the current skin, played through
// the platform's audio engine. Honours the sound and music switches of the plain settings
// store; pauses everything while the app is in the background or an ad is on screen.
// A static interface; game thread only.

#include <string>

class Sounds {
public:
    enum EffectType {
        kEffectClick = 0,   // "sfx/start.mp3"
        kEffectStart = 1,   // "sfx/start.mp3"
        kEffectMove = 2,    // "sfx/move.mp3"
        kEffectWin = 3,     // "sfx/win.mp3"
        kEffectReward = 4,  // "sfx/win.mp3"
        kEffectCamera = 5,  // "sfx/camera.mp3"
    };

    // The file of an effect ("" outside the table) and the music of a skin index.
    static const char* effectFile(EffectType type);
    static const char* musicFile(int skinIndex);

    // Preloads the six effect files in table order.
    static void preloadEffects();
    // Starts the effect at volume 1 when sound is on and remembers its id; else nothing.
    static void playEffect(EffectType type, bool loop = false);
    // An id is remembered for the effect (whether it has ended is not checked).
    static bool isPlaying(EffectType type);
    // Stops the remembered sound of the effect and forgets it.
    static void stopEffect(EffectType type);

    // Starts the current skin's music, looped, unless it already plays or music is off.
    static void playBackgroundMusic();
    static void stopBackgroundMusic();
    static bool isMusicPlaying();

    // Pause / resume every sound of the engine, effects included (around ads).
    static void pauseMusic();
    static void resumeMusic();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();

    // Forgets remembered ids and the music state (tests, after the engine was reset).
    static void reset();
};
