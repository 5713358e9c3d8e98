/*
 * Both public methods take the mutex and call refresh, which compares the file's size and
 * modification time with the last look and reads it again on a change. New values are built in
 * locals and replace base_ and channels_ only after the last check, so a bad edit leaves both as
 * they were.
 */
#include "server/ConfigFile.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "server/JsonBody.h"

namespace lumo::server {

namespace {
constexpr off_t kMaxFileSize = 1 << 20;
}

ConfigFile::ConfigFile(std::string path) : path_(std::move(path)) {}

// The caller must hold mutex_.
void ConfigFile::refresh() {
    struct stat st {};
    if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // A size of -2 marks a file that could not be looked at, so the message appears once per
        // disappearance. No real size equals it, so a file that comes back is read again.
        if (!seen_ || size_ != -2)
            std::fprintf(stderr, "configs: %s cannot be read; keeping the last values\n", path_.c_str());
        seen_ = true;
        size_ = -2;
        mtimeNs_ = -1;
        usable_ = false;
        return;
    }
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    // A rejected file also returns here while it is unchanged: it is not logged again, and usable_
    // stays false.
    if (seen_ && st.st_size == size_ && mtime == mtimeNs_) return;
    seen_ = true;
    size_ = st.st_size;
    mtimeNs_ = mtime;
    usable_ = false;
    if (st.st_size > kMaxFileSize) {
        std::fprintf(stderr, "configs: %s is larger than 1 MiB; keeping the last values\n", path_.c_str());
        return;
    }
    std::ifstream in(path_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    JsonBody body;
    std::string error;
    if (!in || !body.parse(text.str(), error)) {
        std::fprintf(stderr, "configs: %s: %s; keeping the last values\n", path_.c_str(), error.c_str());
        return;
    }
    const Json::Value& root = body.root();
    const Json::Value& configs = root["configs"];
    // The conditional yields a temporary copy, which the const reference keeps alive to the end of
    // the function.
    const Json::Value& channels =
        root.isMember("channels") ? root["channels"] : Json::Value(Json::objectValue);
    bool shaped = configs.isObject() && channels.isObject();
    for (const std::string& name : shaped ? channels.getMemberNames() : std::vector<std::string>())
        shaped = shaped && channels[name].isObject();
    if (!shaped) {
        std::fprintf(
            stderr,
            "configs: %s needs an object \"configs\" and optional objects under \"channels\"; keeping "
            "the last values\n",
            path_.c_str());
        return;
    }
    base_ = configs;
    channels_ = channels;
    usable_ = true;
}

Json::Value ConfigFile::forChannel(const std::string& channel) {
    std::lock_guard<std::mutex> lock(mutex_);
    refresh();
    Json::Value answer = base_;
    if (!channel.empty()) {
        // find returns null for an unlisted channel, which then gets the plain base. The overlay
        // works on top-level members: one that is itself an object is replaced whole, not merged.
        const Json::Value* over = channels_.find(channel.data(), channel.data() + channel.size());
        if (over)
            for (const std::string& name : over->getMemberNames()) answer[name] = (*over)[name];
    }
    return answer;
}

bool ConfigFile::usable() {
    std::lock_guard<std::mutex> lock(mutex_);
    refresh();
    return usable_;
}

}  // namespace lumo::server
