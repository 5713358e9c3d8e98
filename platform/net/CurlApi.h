#pragma once
// CurlApi: the libcurl functions the network layer uses, loaded at run time.
//
// libcurl brings about twenty-five shared libraries (TLS, Kerberos, LDAP, SSH, HTTP/2, IDN,
// ...). Linked into the program they would be loaded and relocated before main on every
// start, a third of its time before main. So nothing links it: the worker thread of the
// first transfer loads it (dlopen) and fills this table, in the background, and sets
// libcurl's global state up once.
//
// One table for the process, filled once and never unloaded; get() is thread-safe, and so
// is calling through the table wherever libcurl allows the call.

#include <curl/curl.h>

namespace pf {

struct CurlApi {
    template <typename Function>
    using Pointer = Function*;

#define PF_CURL_FUNCTIONS(X)                                            \
    X(CURLcode(long), global_init)                                      \
    X(CURL*(), easy_init)                                               \
    X(void(CURL*), easy_cleanup)                                        \
    X(CURLcode(CURL*, CURLoption, ...), easy_setopt)                    \
    X(CURLcode(CURL*, CURLINFO, ...), easy_getinfo)                     \
    X(const char*(CURLcode), easy_strerror)                             \
    X(CURLM*(), multi_init)                                             \
    X(CURLMcode(CURLM*), multi_cleanup)                                 \
    X(CURLMcode(CURLM*, CURL*), multi_add_handle)                       \
    X(CURLMcode(CURLM*, CURL*), multi_remove_handle)                    \
    X(CURLMcode(CURLM*, int*), multi_perform)                           \
    X(CURLMcode(CURLM*, curl_waitfd*, unsigned, int, int*), multi_poll) \
    X(CURLMcode(CURLM*), multi_wakeup)                                  \
    X(CURLMsg*(CURLM*, int*), multi_info_read)                          \
    X(curl_slist*(curl_slist*, const char*), slist_append)              \
    X(void(curl_slist*), slist_free_all)

#define PF_CURL_MEMBER(type, name) Pointer<type> name = nullptr;
    PF_CURL_FUNCTIONS(PF_CURL_MEMBER)
#undef PF_CURL_MEMBER

    // The loaded table with libcurl's global state set up, or null (logged once) when the
    // library or one of its functions is missing; the first call loads it.
    static const CurlApi* get();
};

}  // namespace pf
