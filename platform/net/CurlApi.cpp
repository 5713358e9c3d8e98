#include "platform/net/CurlApi.h"

#include <type_traits>

#include "platform/base/Log.h"
#include "platform/base/SharedLibrary.h"

#ifndef PF_CURL_LIBRARY
#define PF_CURL_LIBRARY "libcurl.so.4"
#endif

namespace pf {

namespace {

// The table's types are those of curl.h. (curl_easy_setopt and curl_easy_getinfo are macros
// there when type checks are on: their functions are named in parentheses.)
#define PF_CURL_CHECK(type, name)                                                     \
    static_assert(std::is_same_v<decltype(&(::curl_##name)), CurlApi::Pointer<type>>, \
                  "curl_" #name " has another type in curl.h");
PF_CURL_FUNCTIONS(PF_CURL_CHECK)
#undef PF_CURL_CHECK

// Fills the table from the library and sets libcurl up; false (logged) when it cannot.
bool load(CurlApi& api) {
    // libcurl's symbols serve this table only.
    const SharedLibrary library = SharedLibrary::open(PF_CURL_LIBRARY, "HTTP");
    if (!library.isOpen()) return false;
#define PF_CURL_LOAD(type, name) \
    if (!library.find("curl_" #name, api.name)) return false;
    PF_CURL_FUNCTIONS(PF_CURL_LOAD)
#undef PF_CURL_LOAD
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        log("HTTP: libcurl could not be set up");
        return false;
    }
    return true;
}

}  // namespace

const CurlApi* CurlApi::get() {
    static CurlApi api;
    static const bool loaded = load(api);  // once, thread-safe
    return loaded ? &api : nullptr;
}

}  // namespace pf
