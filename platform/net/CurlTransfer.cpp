/*
 * Makes a transfer's easy handle at most once, however often it is asked, and cleans it up on
 * destruction through the function table kept beside it.
 */
#include "platform/net/CurlTransfer.h"

namespace pf {

CurlTransfer::CurlTransfer() = default;

CurlTransfer::~CurlTransfer() {
    if (easy_) api_->easy_cleanup(easy_);
}

std::string CurlTransfer::errorText(CURLcode result) const {
    return api_ ? std::string(api_->easy_strerror(result)) : std::string("libcurl is not available");
}

bool CurlTransfer::createHandle(const CurlApi& api) {
    api_ = &api;
    if (!easy_) easy_ = api.easy_init();
    return easy_ != nullptr;
}

}  // namespace pf
