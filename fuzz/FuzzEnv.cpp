/*
 * Prepares the process-wide stage in the constructor, where the directories come first because the
 * platform's paths and the sheet picture depend on them. A failed mkdtemp or picture write ends
 * the process, so no target runs on a half-made stage. The file helpers and quotedWords are static
 * and hold no state; targets build the paths they pass from writable() and assets().
 */
#include "fuzz/FuzzEnv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/resources/Image.h"

FuzzEnv& FuzzEnv::get() {
    static FuzzEnv* env = new FuzzEnv();  // process lifetime: the platform's singletons use it
    return *env;
}

FuzzEnv::FuzzEnv() {
    const char* log = std::getenv("LUMO_FUZZ_LOG");
    pf::setLogToStderr(log != nullptr && log[0] == '1');

    struct stat st;
    std::string tmpl = (::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
    tmpl += "/lumo_fuzz_XXXXXX";
    // mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated buffer;
    // afterwards buf holds the real directory name.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (::mkdtemp(buf.data()) == nullptr) {
        std::perror("FuzzEnv: mkdtemp");
        std::abort();
    }
    root_ = buf.data();
    writable_ = root_ + "/data/";
    assets_ = root_ + "/assets/";
    ::mkdir(writable_.c_str(), 0755);
    ::mkdir(assets_.c_str(), 0755);

    pf::FileUtils* fu = pf::FileUtils::getInstance();
    fu->setWritablePath(writable_);
    fu->setSearchPaths({assets_});
    pf::installBackend(backend_);
    // Same shape as the 1080 x 1920 backend: 1080 / 750 and 1920 / 1333.3334 both give 1.44, so
    // Cover crops nothing.
    pf::Director::getInstance()->setDesignResolutionSize(750, 1333.3334f, pf::ResolutionPolicy::Cover);
    pf::Clock::setFixed(1700000000.0);
    pf::randomSeed(1);

    std::vector<uint8_t> pixels(64 * 64 * 4);
    // The cast wraps at 256: byte 37 is 259 - 256 = 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 7);
    pf::Image sheet;
    if (!sheet.initWithRGBA(64, 64, std::move(pixels)) ||
        !sheet.saveToFile(assets_ + "sheet.png", pf::Image::Format::Png)) {
        std::fprintf(stderr, "FuzzEnv: cannot write the sheet texture\n");
        std::abort();
    }
}

void FuzzEnv::writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as an empty string.
std::string FuzzEnv::readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool FuzzEnv::fileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

void FuzzEnv::removeFile(const std::string& path) {
    ::unlink(path.c_str());
}

// Quotes are paired from left to right with no regard for backslashes, and a last unpaired quote
// is dropped: {"a":"b"} gives a and b.
std::vector<std::string> FuzzEnv::quotedWords(const std::string& text, size_t max) {
    std::vector<std::string> words;
    size_t p = 0;
    while (words.size() < max) {
        const size_t open = text.find('"', p);
        if (open == std::string::npos) break;
        const size_t close = text.find('"', open + 1);
        if (close == std::string::npos) break;
        words.push_back(text.substr(open + 1, close - open - 1));
        p = close + 1;
    }
    return words;
}

void fuzzCheck(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
