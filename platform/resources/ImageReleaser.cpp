/*
 * Moves pixel buffers from callers to one lazily created worker through a mutex-guarded queue. A
 * release appends to the queue and wakes the thread, which takes the whole queue as a batch,
 * destroys it unlocked and then announces completion to anyone draining.
 */
#include "platform/resources/ImageReleaser.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace pf {

namespace {

std::atomic<bool> gKeepFreedMemory{false};

class Worker {
public:
    ~Worker() {
        {
            // The flag is set under the lock so the worker cannot miss the wake-up between testing
            // its condition and going to sleep.
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void start() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }

    void add(Image image) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(image));
            if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_all();
    }

    void drain() {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue is not enough: a batch already swapped out may still be being freed,
        // which freeing_ shows. If no worker ever started, this returns at once.
        done_.wait(lock, [this] { return queue_.empty() && !freeing_; });
    }

private:
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) break;  // stopping, nothing left
            std::vector<Image> batch;
            batch.swap(queue_);
            freeing_ = true;
            lock.unlock();
            // Destroyed without the lock, so add() does not wait behind a slow free.
            batch.clear();
#ifdef __GLIBC__
            if (!gKeepFreedMemory) malloc_trim(0);  // large frees stay with malloc otherwise
#endif
            lock.lock();
            freeing_ = false;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Image> queue_;
    bool stopping_ = false;
    bool freeing_ = false;
    std::thread thread_;
};

Worker& worker() {
    static Worker instance;  // joined at exit
    return instance;
}

}  // namespace

void ImageReleaser::release(Image& image) {
    if (image.empty()) return;
    Image taken = std::move(image);
    // Moving an Image empties its vector but copies the plain integers, so without clear() the
    // source would still report its old size.
    image.clear();
    worker().add(std::move(taken));
}

void ImageReleaser::start() {
    worker().start();
}

void ImageReleaser::drain() {
    worker().drain();
}

void ImageReleaser::setKeepFreedMemory(bool keep) {
    gKeepFreedMemory = keep;
}

void ImageReleaser::mapLargeAllocations() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace pf
