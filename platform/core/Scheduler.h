#pragma once
// Scheduler: the game thread's timers, per-frame update functions and the queue of functions
// handed over by other threads. The Director drives it once per frame.
//
// Timers are keyed by (target, key): scheduling a key that the target already uses replaces
// the old timer. A timer runs its function after `delay` seconds and then `repeat` more times
// every `interval` seconds (REPEAT_FOREVER: no end; interval 0 = every frame). Elapsed time is
// carried across frames exactly (a 0.1 s timer stepped at 1/60 s fires in the 6th frame), and
// a long frame fires a repeating timer once per interval it covers. The function gets the
// time since its previous run.
//
// Update functions run every frame before the timers, lower priority first (then in the order
// they were scheduled). Targets are opaque keys and are not retained (Node keeps itself alive
// while its own callbacks run, and unschedules everything of its own when destroyed). Paused
// targets keep their timers without running them. Changes made from inside a callback are
// safe: removed timers do not run again, new ones start with the next frame.
//
// `performFunctionInGameThread` is the only thread-safe member: worker threads queue
// functions that the Director runs at the start of the next frame, in order.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace pf {

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void schedule(const Callback& fn, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& fn, void* target, float interval, bool paused, const std::string& key);
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // Calls fn(dt) every frame for target (one update function per target; a new one replaces it).
    void scheduleUpdate(const Callback& fn, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(const void* target) const;

    // A paused target keeps its timers and update function without running them. The
    // `paused` argument of schedule/scheduleUpdate sets the target's state the same way.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Thread-safe: fn runs on the game thread at the start of the next frame.
    void performFunctionInGameThread(std::function<void()> fn);
    // Runs the functions queued so far (the Director calls it at the start of each frame).
    // Functions queued while running wait for the next call.
    void runFunctionsFromOtherThreads();
    // Drops the queued functions without running them (Director::reset).
    void discardFunctionsFromOtherThreads();

    // Runs the update functions and timers for a frame of dt seconds.
    void update(float dt);

private:
    struct Timer;
    struct UpdateEntry;
    using TimerKey = std::pair<const void*, std::string>;

    std::shared_ptr<Timer> findTimer(const void* target, const std::string& key) const;

    void compact();

    std::map<TimerKey, std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Timer>> timerOrder_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    std::unordered_set<const void*> paused_;
    uint64_t nextSerial_ = 0;
    bool updating_ = false;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace pf
