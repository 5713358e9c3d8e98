/*
 * Ties one libcurl easy handle to the lifetime of its transfer.
 */
#include "platform/net/CurlTransfer.h"

namespace pf {

CurlTransfer::CurlTransfer() : easy_(curl_easy_init()) {}

CurlTransfer::~CurlTransfer() {
    if (easy_) curl_easy_cleanup(easy_);
}

}  // namespace pf
