#pragma once
// resetGameStores: forgets every store and static state of the game held in memory, as a
// restart of the program would, so that the next read of each comes from the files of the
// current writable directory. Every game fixture calls it after it has pointed the platform
// at a fresh directory and before its test starts, and again when it ends.
//
// What it resets: the secure store "settings", the key-value store, the coin file's cache,
// the skin trials, the sounds' music and effect ids, the title screen's loaded-sheets flag,
// the level progress (best times and senior records, read again from the directory), the
// remote configuration (read again from its cache file), the ad policy's counters, timers
// and the reward video in flight, and the account's displayed user (read again); the network: HTTP exchanges
// and picture downloads in flight are dropped without calling back, the house ad's run state is forgotten,
// and the maker's servers point at a closed port of 127.0.0.1 (kNoServer), so that a test talks to no server
// but the one it starts.
// The level packs themselves are packaged assets and stay loaded. Game thread only.

// A local address where no server listens: connections are refused at once.
constexpr const char* kNoServer = "http://127.0.0.1:9/";

void resetGameStores();
