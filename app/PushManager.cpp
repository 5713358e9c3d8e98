/*
 * Schedules one local notification with a randomly chosen text for noon of the next day.
 */
#include "app/PushManager.h"

#include "app/Rovav.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"

namespace {
// Fewer texts than kNumOfTexts would leave null pointers at the end.
const char* const kTexts[PushManager::kNumOfTexts] = {"微风轻摇入Lumo，满天新絮一院香", "知所先后，则近道矣",
                                                      "静坐Lumo，观鱼游", "黄梅时节家家雨，青草祠堂处处蛙",
                                                      "稻花香里说丰年，听取蛙声一片"};
}

PushManager* PushManager::getInstance() {
    static PushManager* instance = new PushManager();
    return instance;
}

const char* PushManager::text(int index) {
    return index >= 0 && index < kNumOfTexts ? kTexts[index] : "";
}

// Noon of tomorrow, even in the morning: without a clock change, 09:00 gives 27 hours, 97200 s.
long PushManager::secondsToNextNoon(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    local.tm_mday += 1;  // mktime normalises the month and year
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Lets mktime find out whether daylight saving applies at that noon, instead of keeping
    // today's setting.
    local.tm_isdst = -1;
    const std::time_t noon = std::mktime(&local);
    return static_cast<long>(noon - now);
}

void PushManager::scheduleLocalNotification() {
    const long seconds = secondsToNextNoon(static_cast<std::time_t>(pf::now()));
    const char* chosen = kTexts[pf::randomInt(0, kNumOfTexts - 1)];
    Rovav::scheduleNotification(chosen, static_cast<float>(seconds));
}
