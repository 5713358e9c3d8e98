#pragma once
// Analytics events, sent to the Java host installed with Rovav::setHost (nothing is sent
// when there is none). Game thread only.

#include <string>

class Stats {
public:
    // Sources of bonus coins.
    enum BonusSource { kBonusRewardVideo = 2, kBonusShare = 3 };

    static void onEvent(const std::string& name);
    // Coins spent on an item (one unit of it).
    static void use(const std::string& item, int coins);
    static void buy(const std::string& item, int coins);
    // Coins received from a source.
    static void bonus(int coins, int source);
    static void setUserLevel(int level);
};
