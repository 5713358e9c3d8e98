/*
 * Gives each test its own directory tree and a known starting state, then undoes both. SetUp
 * points file access at the new directories before it reloads the stores, so that records come
 * from there and not from an earlier test. The fixed clock and random seed keep runs repeatable.
 * TearDown detaches the host and backend and resets the stores before it deletes the tree.
 */
#include "tests/harness/AppTestEnv.h"

#include "tests/harness/GameStores.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/AppDelegate.h"
#include "app/Rovav.h"
#include "platform/audio/AudioEngine.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/core/Director.h"
#include "platform/io/FileUtils.h"

namespace {
void makeParents(const std::string& path) {
    // Makes a directory for each prefix that ends before a slash, so a directory path needs its
    // trailing slash, while a file name at the end is left alone. For directories that already
    // exist mkdir just fails, which is ignored.
    for (size_t i = 1; i < path.size(); ++i)
        if (path[i] == '/') mkdir(path.substr(0, i).c_str(), 0755);
}
}  // namespace

void AppTest::SetUp() {
    char tmpl[] = "/tmp/lumo_app_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    writable_ = root_ + "/data/";
    assets_ = root_ + "/assets/";
    makeParents(writable_);
    makeParents(assets_);
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    fu->setWritablePath(writable_);
    fu->setSearchPaths({assets_});
    fu->setBeforeRenameHookForTesting(nullptr);
    pf::Director::getInstance()->reset();
    pf::installBackend(backend_);
    pf::Director::getInstance()->setDesignResolutionSize(750, 1333.3334f, pf::ResolutionPolicy::Cover);
    pf::Clock::setFixed(kNow);
    pf::randomSeed(7);
    Rovav::setHost(&host_);
    pf::AudioEngine::reset();
    reloadStores();
}

void AppTest::TearDown() {
    Rovav::setHost(nullptr);
    pf::FileUtils::getInstance()->setBeforeRenameHookForTesting(nullptr);
    pf::Director::getInstance()->reset();
    pf::uninstallBackend();
    pf::Clock::useSystem();
    pf::Application::setCurrentLanguageCode("en");
    resetGameStores();
    const std::string cmd = "rm -rf '" + root_ + "'";
    if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << "cannot remove " << root_;
}

void AppTest::reloadStores() {
    resetGameStores();
}

void AppTest::writeFile(const std::string& name, const std::string& data) {
    makeParents(writable_ + name);
    std::ofstream(writable_ + name, std::ios::binary) << data;
}

void AppTest::writeAsset(const std::string& name, const std::string& data) {
    makeParents(assets_ + name);
    std::ofstream(assets_ + name, std::ios::binary) << data;
}

// A missing file gives an empty string, just as an empty file does; fileExists tells the two
// apart.
std::string AppTest::readFile(const std::string& name) const {
    std::ifstream in(writable_ + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool AppTest::fileExists(const std::string& name) const {
    struct stat st;
    return stat((writable_ + name).c_str(), &st) == 0;
}
