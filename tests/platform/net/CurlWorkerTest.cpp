// The transfer worker where libcurl cannot be had: every transfer, queued before the worker's
// thread is up or long after, finishes at once with CURLE_FAILED_INIT (none hangs waiting),
// and a shutdown cancels what comes later.
#include "platform/net/CurlWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

using pf::CurlApi;
using pf::CurlTransfer;
using pf::CurlWorker;

namespace {

struct Counts {
    std::atomic<int> begun{0}, failedInit{0}, finishedOtherwise{0}, cancelled{0};
};

class CountingTransfer : public CurlTransfer {
public:
    explicit CountingTransfer(Counts& counts) : counts_(counts) {}
    bool begin() override {
        ++counts_.begun;
        return true;
    }
    void finish(CURLcode result) override {
        if (result == CURLE_FAILED_INIT && !easy())
            ++counts_.failedInit;
        else
            ++counts_.finishedOtherwise;
    }
    void cancel() override { ++counts_.cancelled; }

private:
    Counts& counts_;
};

bool waitFor(const std::atomic<int>& value, int wanted) {
    for (int i = 0; i < 500 && value.load() < wanted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return value.load() >= wanted;
}

}  // namespace

TEST(CurlWorker, WithoutLibcurlEveryTransferFailsAtOnceAndNoneHangs) {
    Counts counts;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CurlWorker worker(2, [released]() -> const CurlApi* {
        released.wait();  // finding out takes a while: transfers queue up meanwhile
        return nullptr;
    });
    for (int i = 0; i < 3; ++i) worker.add(std::make_unique<CountingTransfer>(counts));
    EXPECT_EQ(counts.failedInit.load(), 0);
    release.set_value();
    EXPECT_TRUE(waitFor(counts.failedInit, 3));
    // Long after the thread gave up on libcurl, a new transfer still ends.
    worker.add(std::make_unique<CountingTransfer>(counts));
    EXPECT_TRUE(waitFor(counts.failedInit, 4));
    worker.shutdown();
    worker.add(std::make_unique<CountingTransfer>(counts));
    EXPECT_EQ(counts.failedInit.load(), 4);
    EXPECT_EQ(counts.cancelled.load(), 1);
    EXPECT_EQ(counts.begun.load(), 0);
    EXPECT_EQ(counts.finishedOtherwise.load(), 0);
}

TEST(CurlWorker, AShutdownWhileLibcurlLoadsCancelsWhatWasQueued) {
    Counts counts;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    CurlWorker worker(0, [released]() -> const CurlApi* {
        released.wait();
        return CurlApi::get();
    });
    worker.add(std::make_unique<CountingTransfer>(counts));
    worker.add(std::make_unique<CountingTransfer>(counts));
    // The shutdown is asked while libcurl still loads; it returns once the thread stopped.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    worker.shutdown();
    releaser.join();
    EXPECT_EQ(counts.cancelled.load(), 2);
    EXPECT_EQ(counts.begun.load(), 0);
    EXPECT_EQ(counts.failedInit.load() + counts.finishedOtherwise.load(), 0);
}
