#pragma once
// The daily reminder: a local notification at 12:00 local time of the next day with one of
// five texts, handed to the host. A process-wide singleton, created on first use and never
// destroyed. Game thread only.

#include <ctime>
#include <string>

class PushManager {
public:
    static PushManager* getInstance();

    // Draws a text uniformly and asks the host to show it at the next day's noon.
    void scheduleLocalNotification();

    // Seconds from `now` to 12:00:00 local time of the day after now's local date.
    static long secondsToNextNoon(std::time_t now);
    // The reminder texts.
    static const int kNumOfTexts = 5;
    static const char* text(int index);

private:
    PushManager() = default;
};
