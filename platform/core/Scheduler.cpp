/*
 * Runs the game thread's timed callbacks and per-frame functions, and hands it work from other
 * threads. timers_ finds a timer by target and key, while timerOrder_ holds the same objects in
 * the order they were added, which is the order update() runs them in. Removal marks an entry
 * cancelled; compact() then drops it from the vectors, at once or, during update(), when the frame
 * ends. The mutex guards only the queue, so everything else must stay on one thread.
 */
#include "platform/core/Scheduler.h"

#include <algorithm>

#include "platform/base/Log.h"

namespace pf {

namespace {
// Slack in seconds for rounding in summed frame times: with 0.0999995 s elapsed, a 0.1 s timer
// fires now and not a frame later.
constexpr double kEpsilon = 1e-6;
constexpr int kMaxFiringsPerFrame = 100000;  // bounds a pathological dt / interval ratio
}  // namespace

// Shared by timers_, timerOrder_ and update()'s snapshot, so a timer removed by its own callback
// stays alive until the frame is done with it.
struct Scheduler::Timer {
    Callback fn;
    const void* target = nullptr;
    std::string key;
    double interval = 0;
    double delay = 0;
    // Firings after the first one: 2 means three runs in all, 0 means one.
    unsigned int repeat = 0;
    unsigned int executed = 0;
    // Seconds since the last firing; can dip just below zero when kEpsilon let a firing come
    // early, which keeps the timer from drifting.
    double elapsed = 0;
    // True until the initial delay has run out; from then on only the interval counts.
    bool useDelay = false;
    bool cancelled = false;
};

struct Scheduler::UpdateEntry {
    Callback fn;
    const void* target = nullptr;
    int priority = 0;
    uint64_t serial = 0;
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(const Callback& fn, void* target, float interval, unsigned int repeat, float delay,
                         bool paused, const std::string& key) {
    if (!fn) {
        log("Scheduler::schedule: empty function for key '%s' ignored", key.c_str());
        return;
    }
    // The old timer is cancelled, not updated, so a frame in progress skips it and the new one
    // starts from zero elapsed time.
    unschedule(key, target);
    auto timer = std::make_shared<Timer>();
    timer->fn = fn;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->useDelay = delay > 0;
    timers_[TimerKey(target, key)] = timer;
    timerOrder_.push_back(timer);
    // Passing false does not resume a target that was paused earlier; that takes resumeTarget().
    if (paused) paused_.insert(target);
}

void Scheduler::schedule(const Callback& fn, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(fn, target, interval, REPEAT_FOREVER, 0, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    auto it = timers_.find(TimerKey(target, key));
    if (it == timers_.end()) return;
    it->second->cancelled = true;
    timers_.erase(it);
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // The map sorts by target and then key, and an empty key sorts first, so this finds the start
    // of the target's unbroken run of entries.
    for (auto it = timers_.lower_bound(TimerKey(target, std::string()));
         it != timers_.end() && it->first.first == target;) {
        it->second->cancelled = true;
        it = timers_.erase(it);
    }
    unscheduleUpdate(target);
    paused_.erase(target);
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timerOrder_) t->cancelled = true;
    for (auto& u : updates_) u->cancelled = true;
    timers_.clear();
    paused_.clear();
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return timers_.count(TimerKey(target, key)) != 0;
}

void Scheduler::scheduleUpdate(const Callback& fn, void* target, int priority, bool paused) {
    if (!fn) return;
    unscheduleUpdate(target);
    auto entry = std::make_shared<UpdateEntry>();
    entry->fn = fn;
    entry->target = target;
    entry->priority = priority;
    entry->serial = nextSerial_++;
    // Inserts behind entries of equal priority: a new 0 among 0, 0, 5 goes third, which keeps
    // scheduling order within a priority.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, entry);
    if (paused) paused_.insert(target);
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : updates_)
        if (u->target == target) u->cancelled = true;
    if (!updating_) compact();
}

bool Scheduler::isUpdateScheduled(const void* target) const {
    for (auto& u : updates_)
        if (u->target == target && !u->cancelled) return true;
    return false;
}

void Scheduler::pauseTarget(void* target) {
    paused_.insert(target);
}
void Scheduler::resumeTarget(void* target) {
    paused_.erase(target);
}
bool Scheduler::isTargetPaused(const void* target) const {
    return paused_.count(target) != 0;
}

void Scheduler::performFunctionInGameThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::vector<std::function<void()>> batch;
    {
        // Only the swap is locked. A function that queues another one would deadlock on this
        // non-recursive mutex if it ran under the lock; its addition lands in the emptied queue_
        // instead.
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(queue_);
    }
    for (auto& fn : batch) fn();
}

// The functions are destroyed after the lock is released, so a destructor of something they
// captured can still queue work.
void Scheduler::discardFunctionsFromOtherThreads() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        batch.swap(queue_);
    }
}

void Scheduler::compact() {
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& u) { return u->cancelled; }),
                   updates_.end());
    timerOrder_.erase(
        std::remove_if(timerOrder_.begin(), timerOrder_.end(), [](auto& t) { return t->cancelled; }),
        timerOrder_.end());
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Snapshots: what is scheduled from inside a callback starts with the next frame.
    std::vector<std::shared_ptr<UpdateEntry>> updates(updates_);
    std::vector<std::shared_ptr<Timer>> timers(timerOrder_);

    for (auto& u : updates) {
        if (u->cancelled || paused_.count(u->target)) continue;
        Callback fn = u->fn;  // the entry may be replaced while fn runs
        fn(dt);
    }

    for (auto& t : timers) {
        // Paused timers gain no elapsed time, so they resume where they stopped.
        if (t->cancelled || paused_.count(t->target)) continue;
        t->elapsed += dt;
        auto fire = [&](double amount) {
            Callback fn = t->fn;
            ++t->executed;
            bool last = t->repeat != REPEAT_FOREVER && t->executed > t->repeat;
            // Removed before its last call, so fn can schedule the same key again without losing
            // the new timer.
            if (last) unschedule(t->key, const_cast<void*>(t->target));
            fn(static_cast<float>(amount));
            return last;
        };
        if (t->useDelay) {
            if (t->elapsed + kEpsilon < t->delay) continue;
            // The rest counts towards the interval: with delay 0.5, interval 0.2 and a 1 s frame,
            // the timer fires once for the delay and twice more, leaving 0.1.
            t->elapsed -= t->delay;
            t->useDelay = false;
            fire(t->delay);
            // The delay's own firing is this frame's; an every-frame timer goes on next frame.
            if (t->cancelled || t->interval <= 0) continue;
        }
        if (t->interval <= 0) {
            // Includes what was left over from the delay, so no time is lost between runs.
            double amount = t->elapsed;
            t->elapsed = 0;
            fire(amount);
            continue;
        }
        // Catches up one interval at a time and checks again after each firing, since the callback
        // may cancel the timer or pause its target.
        for (int n = 0; n < kMaxFiringsPerFrame && !t->cancelled && t->elapsed + kEpsilon >= t->interval;
             ++n) {
            t->elapsed -= t->interval;
            if (fire(t->interval)) break;
            if (paused_.count(t->target)) break;
        }
    }
    updating_ = false;
    compact();
}

}  // namespace pf
