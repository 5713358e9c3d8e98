// Downloader against local peers: files appear under their name only complete, failures
// leave nothing behind, the concurrency cap holds, destruction and cancelAll stop transfers.
#include "platform/net/Downloader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/harness/LocalHttpServer.h"
#include "tests/harness/RawHttpServer.h"
#include "tests/harness/TestHarness.h"
#include "tests/platform/net/NetWait.h"

using pf::Downloader;
using pf::DownloaderHints;
using pf::DownloadTask;
using pftest::LocalHttpServer;
using pftest::RawHttpServer;
using pftest::stepFor;
using pftest::stepUntil;

namespace {

// A Downloader fetches from servers run by the test itself, and the files it leaves are checked
// with plain file calls. A test starts a server, creates tasks from a URL and a storage path, and
// steps the harness until the callbacks have filled outcomes; cancelAll() reports within the call
// itself. While a transfer runs, its bytes lie under the storage path with ".tmp" added.
// LocalHttpServer gives well-formed answers, and RawHttpServer sends bytes written by hand, for
// answers that are cut, slow or malformed.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// A file that cannot be opened gives an empty string, just like an empty file, so exists() is
// needed where the difference matters.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// The strings are copied from the DownloadTask, so an outcome can be read after its task is gone.
// The thread is the one that ran the callback.
struct Outcome {
    std::string identifier;
    std::string path;
    Downloader::Error error = Downloader::Error::None;
    long internalCode = 0;
    std::thread::id thread;
};

class DownloaderTest : public ::testing::Test {
protected:
    // A downloader whose completions are collected in outcomes.
    std::unique_ptr<Downloader> makeDownloader(const DownloaderHints& hints = DownloaderHints()) {
        auto d = std::make_unique<Downloader>(hints);
        // Success and error go into the same vector, which therefore keeps the order in which the
        // tasks ended. The callbacks hold the fixture's address, so the downloader must be gone
        // before the fixture; as a local of each test it is.
        d->onFileTaskSuccess = [this](const DownloadTask& t) {
            outcomes.push_back(
                {t.identifier, t.storagePath, Downloader::Error::None, 0, std::this_thread::get_id()});
        };
        d->onTaskError = [this](const DownloadTask& t, Downloader::Error e, long code, const std::string&) {
            outcomes.push_back({t.identifier, t.storagePath, e, code, std::this_thread::get_id()});
        };
        return d;
    }
    // Returns as soon as the count is reached, or false when the time is up. A surplus callback
    // shows only if the test goes on stepping.
    bool waitFor(size_t count, double seconds = 10.0) {
        return stepUntil(
            harness, [&] { return outcomes.size() >= count; }, seconds);
    }
    std::string path(const std::string& name) const { return harness.writablePath() + name; }

    pftest::TestHarness harness;
    std::vector<Outcome> outcomes;
};

TEST_F(DownloaderTest, AFileArrivesUnderItsNameOnceOnTheGameThread) {
    const std::string picture(100000, 'p');
    LocalHttpServer server;
    server.server().Get("/pic.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture, "image/png");
    });
    ASSERT_TRUE(server.start());
    auto downloader = makeDownloader();
    const DownloadTask* seen = nullptr;
    // Replaces the callback from makeDownloader() to note the address as well: the callback must
    // get the very task that the create call returned.
    downloader->onFileTaskSuccess = [&](const DownloadTask& t) {
        seen = &t;
        outcomes.push_back(
            {t.identifier, t.storagePath, Downloader::Error::None, 0, std::this_thread::get_id()});
    };
    auto task = downloader->createDownloadFileTask(server.url("/pic.png"), path("pic"), "avatar");
    ASSERT_TRUE(waitFor(1));
    // These further steps give a second callback for the same file time to show.
    stepFor(harness, 0.1);
    ASSERT_EQ(1u, outcomes.size());
    EXPECT_EQ(Downloader::Error::None, outcomes[0].error);
    EXPECT_EQ("avatar", outcomes[0].identifier);
    EXPECT_EQ(task.get(), seen);
    // The test thread steps the harness, so an equal id means the callback did not run on a
    // transfer thread.
    EXPECT_EQ(std::this_thread::get_id(), outcomes[0].thread);
    EXPECT_EQ(picture, readFile(path("pic")));
    EXPECT_FALSE(exists(path("pic.tmp")));
}

TEST_F(DownloaderTest, TheBodyLiesUnderTheTemporaryNameUntilItIsComplete) {
    // Atomic because the handler reads it on a server thread, and declared before the server so
    // that it outlives the handler.
    std::atomic<bool> release{false};
    RawHttpServer raw([&](RawHttpServer::Exchange& ex) {
        // Sends 5 of the 10 promised bytes and then holds the connection open. When pause()
        // answers false the handler gives up, so a test that fails before the release does not
        // leave it looping.
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nhello");
        while (!release.load())
            if (!ex.pause(0.01)) return;
        ex.send("world");
    });
    ASSERT_TRUE(raw.start());
    auto downloader = makeDownloader();
    downloader->createDownloadFileTask(raw.url("/f"), path("f"));
    // The content is part of the condition because the file can exist before the bytes are in it.
    ASSERT_TRUE(
        stepUntil(harness, [&] { return exists(path("f.tmp")) && readFile(path("f.tmp")) == "hello"; }));
    EXPECT_FALSE(exists(path("f")));
    release = true;
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(Downloader::Error::None, outcomes[0].error);
    EXPECT_EQ("helloworld", readFile(path("f")));
    EXPECT_FALSE(exists(path("f.tmp")));
}

// A failure of each kind: the error, and no file under either name; an older file under the
// final name is kept as it was.
struct Failure {
    const char* name;
    // One answer serves both requests of a test, so it must not depend on being called once.
    std::function<void(RawHttpServer::Exchange&)> answer;
    Downloader::Error error;
    long internalCode;  // -1: any
};

class DownloaderFailureTest : public DownloaderTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(DownloaderFailureTest, LeavesNoFileBehind) {
    const Failure& failure = GetParam();
    RawHttpServer raw(failure.answer);
    ASSERT_TRUE(raw.start());
    DownloaderHints hints;
    // One second lets the silent and dribbling peers fail well within the ten seconds of
    // waitFor(). The cap of 1 << 20 is 1,048,576 bytes, which the last but one peer goes past.
    hints.timeoutInSeconds = 1;
    hints.maxFileBytes = 1u << 20;
    auto downloader = makeDownloader(hints);
    // One target has an older file and the other has none, so a single run checks that the first
    // survives and that nothing appears for the second.
    writeFile(path("kept"), "old picture");
    downloader->createDownloadFileTask(raw.url("/x"), path("new"));
    downloader->createDownloadFileTask(raw.url("/x"), path("kept"));
    ASSERT_TRUE(waitFor(2));
    // The two tasks may end in either order, so the check does not depend on it.
    for (const auto& o : outcomes) {
        EXPECT_EQ(failure.error, o.error) << o.path;
        if (failure.internalCode >= 0) {
            EXPECT_EQ(failure.internalCode, o.internalCode);
        }
    }
    EXPECT_FALSE(exists(path("new")));
    EXPECT_FALSE(exists(path("new.tmp")));
    EXPECT_FALSE(exists(path("kept.tmp")));
    EXPECT_EQ("old picture", readFile(path("kept")));
}

INSTANTIATE_TEST_SUITE_P(
    Peers, DownloaderFailureTest,
    ::testing::Values(
        Failure{"NotFound",
                [](RawHttpServer::Exchange& ex) {
                    // The answer has a body, which must not be stored as if it were the file.
                    ex.send(
                        "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
                },
                Downloader::Error::Http, 404},
        Failure{"ServerError",
                [](RawHttpServer::Exchange& ex) {
                    ex.send("HTTP/1.1 500 Oops\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                },
                Downloader::Error::Http, 500},
        Failure{"CutBody",
                [](RawHttpServer::Exchange& ex) {
                    // The handler returns after 100 of 1000 bytes. A body shorter than promised is
                    // a network error although the status was 200.
                    ex.send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(100, 'c'));
                },
                Downloader::Error::Network, -1},
        Failure{"Silent", [](RawHttpServer::Exchange& ex) { ex.pause(5); }, Downloader::Error::Network, -1},
        Failure{"Dribbling",
                [](RawHttpServer::Exchange& ex) {
                    // A byte every half second would take 50 seconds in all. The peer is never
                    // silent for the whole one-second timeout, so a limit on silence alone would
                    // let it go on.
                    if (!ex.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n")) return;
                    for (int i = 0; i < 100; ++i)
                        if (!ex.send("d") || !ex.pause(0.5)) return;
                },
                Downloader::Error::Network, -1},
        Failure{"PastTheCap",
                [](RawHttpServer::Exchange& ex) {
                    // A chunked answer states no length in advance, so the cap can only be noticed
                    // while the data comes in.
                    if (!ex.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
                    // The piece is 65,536 bytes, 10000 in hexadecimal, which is the chunk size
                    // sent before it. Sixteen pieces fill the cap exactly and the seventeenth goes
                    // past it; all 64 would make 4 MiB.
                    const std::string piece(64 * 1024, 'z');
                    for (int i = 0; i < 64; ++i)
                        if (!ex.send("10000\r\n" + piece + "\r\n")) return;
                    // Ends the body properly, so a downloader that ignored the cap would report
                    // success and fail the test.
                    ex.send("0\r\n\r\n");
                },
                Downloader::Error::Network, -1},
        Failure{"Garbage", [](RawHttpServer::Exchange& ex) { ex.send("garbage\r\n\r\n"); },
                Downloader::Error::Network, -1}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(DownloaderTest, ASuccessReplacesAnOlderFile) {
    LocalHttpServer server;
    server.server().Get("/new", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("new picture", "image/png");
    });
    ASSERT_TRUE(server.start());
    writeFile(path("pic"), "old picture");
    // The leftover is longer than the new body: if it were appended to, or overwritten without
    // being emptied first, old text would remain at the end of "pic".
    writeFile(path("pic.tmp"), "a partial file of an earlier run, longer than the new one");
    auto downloader = makeDownloader();
    downloader->createDownloadFileTask(server.url("/new"), path("pic"));
    ASSERT_TRUE(waitFor(1));
    EXPECT_EQ(Downloader::Error::None, outcomes[0].error);
    EXPECT_EQ("new picture", readFile(path("pic")));
    EXPECT_FALSE(exists(path("pic.tmp")));
}

TEST_F(DownloaderTest, AMissingFolderIsAFileError) {
    LocalHttpServer server;
    std::atomic<int> served{0};
    server.server().Get("/pic", [&](const httplib::Request&, httplib::Response& res) {
        ++served;
        res.set_content("pic", "image/png");
    });
    ASSERT_TRUE(server.start());
    auto downloader = makeDownloader();
    // The folder is not created beforehand and the second task has no path at all. Both must fail
    // on the file before a request goes out, which the zero count at the end confirms.
    downloader->createDownloadFileTask(server.url("/pic"), path("imgCache/pic"));
    downloader->createDownloadFileTask(server.url("/pic"), "");
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(Downloader::Error::File, outcomes[0].error);
    EXPECT_EQ(Downloader::Error::File, outcomes[1].error);
    EXPECT_FALSE(exists(path("imgCache")));
    EXPECT_EQ(0, served.load());
}

TEST_F(DownloaderTest, AtMostTheConfiguredTransfersRunAtOnce) {
    // Each request is held at the server until the test lets the next one in arrival order go,
    // so which transfers run at a time does not depend on how fast the machine is. The state
    // the handlers wait on outlives the server, whose stop joins them.
    std::mutex mutex;
    // Serves both directions, handlers telling of an arrival and the test telling of a release, so
    // each change wakes all waiters and they check their own condition.
    std::condition_variable changed;
    std::vector<int> arrived;  // the request numbers in the order they reached the server
    size_t released = 0;       // how many of them (in arrival order) may be answered
    std::atomic<int> active{0}, most{0};
    LocalHttpServer server;
    server.server().Get(R"(/n/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int now = ++active;
        int seen = most.load();
        // Raises most to now unless another handler has already stored more. A failed exchange
        // loads the current value into seen, so the comparison is made afresh.
        while (now > seen && !most.compare_exchange_weak(seen, now)) {
        }
        {
            std::unique_lock<std::mutex> lock(mutex);
            arrived.push_back(std::stoi(req.matches[1]));
            // The place in the order of arrival decides when a request may go: position 0 leaves
            // once released is 1, position 1 once it is 2.
            const size_t position = arrived.size() - 1;
            changed.notify_all();
            // The time limit keeps a failed test from holding the handler for good.
            changed.wait_for(lock, std::chrono::seconds(10), [&] { return released > position; });
        }
        // Counted down before the answer goes out, so the next transfer cannot arrive while this
        // one still counts as active.
        --active;
        res.set_content("file " + std::string(req.matches[1]), "image/png");
    });
    ASSERT_TRUE(server.start());
    // Waits for that many arrivals and returns a copy made under the lock. After ten seconds it
    // returns what there is, so the caller has to check the size.
    auto arrivals = [&](size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(10), [&] { return arrived.size() >= count; });
        return arrived;
    };
    // The count is a total and not an addition: release(3) lets the first three arrivals go.
    auto release = [&](size_t count) {
        std::lock_guard<std::mutex> lock(mutex);
        released = count;
        changed.notify_all();
    };
    DownloaderHints hints;
    hints.countOfMaxProcessingTasks = 2;
    auto downloader = makeDownloader(hints);
    const int count = 6;
    for (int i = 0; i < count; ++i)
        downloader->createDownloadFileTask(server.url("/n/" + std::to_string(i)),
                                           path("n" + std::to_string(i)), std::to_string(i));

    // The first two start together; nothing more starts while they are held.
    std::vector<int> firstTwo = arrivals(2);
    // A request that is not sent gives no signal, so the test allows some time for a wrong third
    // one to arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(2u, arrivals(2).size());
    // The first two start together and may reach the server in either order.
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ((std::vector<int>{0, 1}), firstTwo);
    // Each answer makes room for the next queued task, in the order they were queued.
    for (size_t next = 2; next < static_cast<size_t>(count); ++next) {
        // With next at 2, release(1) frees the first arrival while the second stays held, so
        // exactly one place opens and request 2 must come third.
        release(next - 1);
        std::vector<int> now = arrivals(next + 1);
        ASSERT_EQ(next + 1, now.size()) << "an answer made no room for the next queued task";
        EXPECT_EQ(static_cast<int>(next), now[next]);
    }
    release(static_cast<size_t>(count));
    ASSERT_TRUE(waitFor(count));
    // Exactly 2: more would break the cap, and fewer would mean that a place was left unused.
    EXPECT_EQ(2, most.load());
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ("file " + std::to_string(i), readFile(path("n" + std::to_string(i))));
    }
}

TEST_F(DownloaderTest, TwoTasksToOneFileRunOneAfterTheOther) {
    LocalHttpServer server;
    std::atomic<int> active{0}, most{0};
    server.server().Get(R"(/v/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        int now = ++active;
        if (now > most.load()) most = now;
        // The pause gives a second transfer time to overlap, which would raise most to 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --active;
        res.set_content("version " + std::string(req.matches[1]), "image/png");
    });
    ASSERT_TRUE(server.start());
    auto downloader = makeDownloader();
    // Both tasks would write to "same.tmp", so running them together could mix their bytes. One
    // after the other, the later task decides what the file holds.
    downloader->createDownloadFileTask(server.url("/v/1"), path("same"), "1");
    downloader->createDownloadFileTask(server.url("/v/2"), path("same"), "2");
    ASSERT_TRUE(waitFor(2));
    EXPECT_EQ(1, most.load());
    EXPECT_EQ("1", outcomes[0].identifier);
    EXPECT_EQ("version 2", readFile(path("same")));
}

TEST_F(DownloaderTest, DestroyingCancelsWithoutCallingBack) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) {
        // Sends 7 of 100 bytes and then waits, so the downloader is destroyed in the middle of a
        // transfer.
        ex.send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
        ex.pause(10);
    });
    ASSERT_TRUE(raw.start());
    auto downloader = makeDownloader();
    downloader->createDownloadFileTask(raw.url("/slow"), path("slow"));
    // Waits for the partial file, so that there is something for the destructor to remove.
    ASSERT_TRUE(stepUntil(
        harness, [&] { return exists(path("slow.tmp")) && readFile(path("slow.tmp")) == "partial"; }));
    auto start = std::chrono::steady_clock::now();
    downloader.reset();
    // Three seconds is far less than the peer's ten-second pause: the destructor must break the
    // transfer off and not wait for its end.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 3.0);
    // Stepping on gives a late callback the chance to show.
    stepFor(harness, 0.2);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_FALSE(exists(path("slow.tmp")));
    EXPECT_FALSE(exists(path("slow")));
}

TEST_F(DownloaderTest, CancelAllReportsEachUnreportedTaskOnceAndTheDownloaderGoesOn) {
    RawHttpServer raw([](RawHttpServer::Exchange& ex) { ex.pause(10); });
    ASSERT_TRUE(raw.start());
    DownloaderHints hints;
    // With one place, the second task is still queued when everything is cancelled, so both kinds
    // are covered.
    hints.countOfMaxProcessingTasks = 1;
    auto downloader = makeDownloader(hints);
    downloader->createDownloadFileTask(raw.url("/a"), path("a"), "running");
    downloader->createDownloadFileTask(raw.url("/b"), path("b"), "queued");
    // One connection shows that the first task has reached the server.
    ASSERT_TRUE(stepUntil(harness, [&] { return raw.connections() == 1; }));
    Downloader::cancelAll();
    // No step lies between the cancel and this check, so the reports must be made inside the call,
    // the running task first.
    ASSERT_EQ(2u, outcomes.size());
    EXPECT_EQ("running", outcomes[0].identifier);
    EXPECT_EQ("queued", outcomes[1].identifier);
    EXPECT_EQ(Downloader::Error::Cancelled, outcomes[0].error);
    EXPECT_EQ(Downloader::Error::Cancelled, outcomes[1].error);
    EXPECT_FALSE(exists(path("a.tmp")));
    // The broken-off transfer must not be reported again when it winds down.
    stepFor(harness, 0.2);
    EXPECT_EQ(2u, outcomes.size());

    LocalHttpServer server;
    server.server().Get(
        "/c", [](const httplib::Request&, httplib::Response& res) { res.set_content("c", "image/png"); });
    ASSERT_TRUE(server.start());
    // The same downloader still has its limit of one, so this file can only arrive if the
    // cancelled transfer gave its place back.
    downloader->createDownloadFileTask(server.url("/c"), path("c"), "after");
    ASSERT_TRUE(waitFor(3));
    EXPECT_EQ(Downloader::Error::None, outcomes[2].error);
    EXPECT_EQ("c", readFile(path("c")));
}

TEST_F(DownloaderTest, ADownloaderThatNeverDownloadedIsDestroyedQuietly) {
    auto downloader = makeDownloader();
    downloader.reset();
    // The test's downloader is already gone, so this also covers a cancel that finds none of its
    // tasks to stop.
    Downloader::cancelAll();
    EXPECT_TRUE(outcomes.empty());
}

}  // namespace
