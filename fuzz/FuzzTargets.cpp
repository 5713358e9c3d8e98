/*
 * Pairs each corpus folder name with the body that runs it, in one table built on the first call
 * and shared by later callers.
 */
#include "fuzz/FuzzTargets.h"

namespace lumofuzz {

const std::vector<Target>& targets() {
    static const std::vector<Target> all = {
        {"plist", plist},        {"sprite_sheet", spriteSheet},       {"particles", particles},
        {"image", image},        {"level_file", levelFile},           {"board_rules", boardRules},
        {"xxtea", xxtea},        {"secure_settings", secureSettings}, {"server_answers", serverAnswers},
        {"iap_store", iapStore}, {"user_default", userDefault},       {"level_records", levelRecords},
    };
    return all;
}

}  // namespace lumofuzz
