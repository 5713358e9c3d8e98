#pragma once
// CurlTransfer: one transfer run by a CurlWorker. The subclass owns what the transfer reads
// and writes; the worker owns its scheduling. Every member is called on the worker thread,
// except the constructor (the game thread, which then hands the transfer over); the easy
// handle is made on the worker thread too, just before begin (libcurl is loaded there).
//
// Life of a transfer: queued -> begin() (sets up the easy handle; false ends it at once with
// finish) -> running -> finish(result) once curl is done with it; or cancel() instead of
// finish when the worker shuts down, whether it was running or still queued.

#include <string>

#include "platform/net/CurlApi.h"

namespace pf {

class CurlTransfer {
public:
    CurlTransfer();
    virtual ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // The easy handle; null until the worker made it.
    CURL* easy() const { return easy_; }
    // Makes the easy handle through api (the worker, before begin); false when it cannot.
    bool createHandle(const CurlApi& api);

    // Transfers with the same non-empty key never run at the same time (the later one waits).
    virtual std::string exclusiveKey() const { return std::string(); }

    // Sets up easy() for the transfer. False: the transfer cannot start; finish follows with
    // result CURLE_FAILED_INIT (the subclass keeps its own reason).
    virtual bool begin() = 0;
    // curl has ended the transfer with result.
    virtual void finish(CURLcode result) = 0;
    // The worker shuts down before the transfer ended (or began): undo what begin did.
    virtual void cancel() = 0;

protected:
    // libcurl's functions; valid once the handle was made.
    const CurlApi& curl() const { return *api_; }
    // curl's text for result ("libcurl is not available" when no handle could be made).
    std::string errorText(CURLcode result) const;

private:
    const CurlApi* api_ = nullptr;
    CURL* easy_ = nullptr;
};

}  // namespace pf
