/*
 * Hands download tasks to a worker thread and brings their outcomes back to the game thread. Each
 * task waits in the hub's pending list until a completion or cancelAll() takes it out, and
 * whichever does so first makes the one callback. The worker thread only posts functions that hold
 * the hub; the hub's contents are used on the game thread alone, so they need no lock. The worker
 * is created with the first task, and again after cancelAll() has dropped it.
 */
#include "platform/net/Downloader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Director.h"
#include "platform/core/Scheduler.h"
#include "platform/net/CurlWorker.h"
#include "platform/net/DownloadTransfer.h"

namespace pf {

namespace {
// Every live downloader, for cancelAll. Game thread only.
std::vector<Downloader*>& liveDownloaders() {
    static std::vector<Downloader*> live;
    return live;
}
}  // namespace

struct Downloader::Impl {
    // What the game thread's completions reach. Shared with the functions posted to the game
    // thread, which may run after the downloader is gone (alive is then false).
    struct Hub {
        bool alive = true;
        Downloader* owner = nullptr;
        // Tasks created and not yet reported, in creation order.
        std::vector<std::shared_ptr<const DownloadTask>> pending;

        // Compares pointers, so two tasks with the same URL and path stay distinct. False means
        // the task has already been reported.
        bool take(const std::shared_ptr<const DownloadTask>& task) {
            auto it = std::find(pending.begin(), pending.end(), task);
            if (it == pending.end()) return false;
            pending.erase(it);
            return true;
        }
    };

    DownloaderHints hints;
    std::shared_ptr<Hub> hub = std::make_shared<Hub>();
    std::unique_ptr<CurlWorker> worker;
};

Downloader::Downloader(const DownloaderHints& hints) : impl_(std::make_unique<Impl>()) {
    impl_->hints = hints;
    // CurlWorker reads 0 as no limit, so 0 is raised to 1 here.
    if (impl_->hints.countOfMaxProcessingTasks == 0) impl_->hints.countOfMaxProcessingTasks = 1;
    // An empty suffix would make the temporary path equal the storage path, which
    // DownloadTransfer::begin() refuses.
    if (impl_->hints.tempFileNameSuffix.empty()) impl_->hints.tempFileNameSuffix = ".tmp";
    impl_->hub->owner = this;
    liveDownloaders().push_back(this);
}

Downloader::~Downloader() {
    auto& live = liveDownloaders();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    // Completions already posted find this false and do nothing, so tasks still pending end
    // without a callback.
    impl_->hub->alive = false;
    // Joins the worker thread, so this waits for any transfer step in progress.
    impl_->worker.reset();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto task = std::make_shared<DownloadTask>();
    task->identifier = identifier;
    task->requestURL = url;
    task->storagePath = storagePath;
    std::shared_ptr<const DownloadTask> shared = task;
    impl_->hub->pending.push_back(shared);
    // Created before the transfer below, because the worker's constructor sets up curl's global
    // state and the transfer's constructor already makes an easy handle.
    if (!impl_->worker) impl_->worker = std::make_unique<CurlWorker>(impl_->hints.countOfMaxProcessingTasks);

    Scheduler* scheduler = Director::getInstance()->getScheduler();
    std::shared_ptr<Impl::Hub> hub = impl_->hub;
    // Captures the hub and not this, since the downloader may be destroyed before the posted
    // function runs.
    auto report = [scheduler, hub](const std::shared_ptr<const DownloadTask>& done,
                                   const DownloadTransfer::Outcome& outcome) {
        scheduler->performFunctionInGameThread([hub, done, outcome] {
            if (!hub->alive || !hub->take(done)) return;
            Downloader* owner = hub->owner;
            if (outcome.error == Error::None) {
                // Called through a copy, as the callback may replace the handler or destroy the
                // downloader; owner is not used afterwards.
                auto callback = owner->onFileTaskSuccess;
                if (callback) callback(*done);
            } else {
                auto callback = owner->onTaskError;
                if (callback) callback(*done, outcome.error, outcome.internalCode, outcome.text);
            }
        });
    };
    impl_->worker->add(std::make_unique<DownloadTransfer>(shared, impl_->hints, std::move(report)));
    return shared;
}

void Downloader::cancelAll() {
    // A copy, because callbacks may create or destroy downloaders while the loop runs. The search
    // below compares addresses only, so a destroyed one is skipped without being touched.
    std::vector<Downloader*> live = liveDownloaders();
    for (Downloader* d : live) {
        if (std::find(liveDownloaders().begin(), liveDownloaders().end(), d) == liveDownloaders().end())
            continue;
        // Joining first means no transfer of this worker can post after this point.
        d->impl_->worker.reset();
        std::shared_ptr<Impl::Hub> hub = d->impl_->hub;
        std::vector<std::shared_ptr<const DownloadTask>> pending;
        // Completions posted but not yet run now fail take(), so such a task is reported as
        // cancelled even if its file was stored. Tasks created by a callback go into the emptied
        // list and are not cancelled by this pass.
        pending.swap(hub->pending);
        // Each callback may destroy the downloader: the hub tells whether it is still there.
        for (const auto& task : pending) {
            // If the callback for the second of three tasks destroys the downloader, the third
            // gets no callback and d is not read again.
            if (!hub->alive) break;
            auto callback = d->onTaskError;
            if (callback) callback(*task, Error::Cancelled, 0, "cancelled");
        }
    }
}

}  // namespace pf
