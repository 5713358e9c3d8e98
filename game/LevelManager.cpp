#include "game/LevelManager.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/io/FileUtils.h"

const char* const LevelManager::kClassicLevels = "levels.dat";
const char* const LevelManager::kSeniorLevels = "senior.dat";
const char* const LevelManager::kClassicHints = "hints.dat";
const char* const LevelManager::kSeniorHints = "shints.dat";

namespace {

std::string readAsset(const char* file) {
    pf::FileUtils* fu = pf::FileUtils::getInstance();
    const std::string path = fu->fullPathForFilename(file);
    if (path.empty()) {
        pf::log("level data not found: %s", file);
        return std::string();
    }
    return fu->getStringFromFile(path);
}

bool readSmallInt(const Json::Value& v, int lo, int hi, int& out) {
    if (!v.isNumeric() || !v.isConvertibleTo(Json::intValue)) return false;
    const int n = v.asInt();
    if (n < lo || n > hi) return false;
    out = n;
    return true;
}

}  // namespace

LevelManager* LevelManager::getInstance() {
    static LevelManager* instance = new LevelManager();
    return instance;
}

LevelManager::LevelManager() { loadLevels(); }

void LevelManager::loadLevels() {
    loadLevels(kClassicLevels, classic_);
    loadLevels(kSeniorLevels, senior_);
}

void LevelManager::loadLevels(const char* file, std::vector<GameState>& out) {
    if (!file) return;
    const std::string bytes = readAsset(file);
    const int count = recordCount(bytes);
    std::vector<GameState> levels = decodeLevelFile(bytes);
    if (static_cast<int>(levels.size()) < count)
        pf::log("%s: %d of %d levels readable", file, static_cast<int>(levels.size()), count);
    for (GameState& s : levels) out.push_back(std::move(s));
}

bool LevelManager::readLevel(const LevelData* data, GameState& out) { return ::readLevel(data, out); }

bool LevelManager::readLevel(const Json::Value& value, GameState& out) {
    if (!value.isObject()) return false;
    const Json::Value& g = value["g"];
    int gx = 0, gy = 0;
    if (!g.isArray() || g.size() < 2 || !readSmallInt(g[0], 0, 15, gx) || !readSmallInt(g[1], 0, 15, gy))
        return false;
    out.goalX = static_cast<uint8_t>(gx);
    out.goalY = static_cast<uint8_t>(gy);
    const Json::Value& b = value["b"];
    if (b.isNull()) return true;
    if (!b.isArray()) return false;
    for (Json::ArrayIndex i = 0; i < b.size(); ++i) {
        const Json::Value& e = b[i];
        int x = 0, y = 0, type = 0;
        if (!e.isArray() || e.size() < 3 || !readSmallInt(e[0], -128, 127, x) ||
            !readSmallInt(e[1], -128, 127, y) || !readSmallInt(e[2], 0, kBlockGoal, type))
            return false;
        out.blocks.push_back(Block(static_cast<kBlockType>(type), x, y));
    }
    return true;
}

int LevelManager::getNumOfLevels(bool senior) const {
    return static_cast<int>((senior ? senior_ : classic_).size());
}

const GameState& LevelManager::getLevel(bool senior, int index) const {
    static const GameState empty;
    const std::vector<GameState>& pack = senior ? senior_ : classic_;
    if (index < 0 || index >= static_cast<int>(pack.size())) return empty;
    return pack[static_cast<size_t>(index)];
}

void LevelManager::loadHint(bool senior, int index, std::vector<HintAction>& out) const {
    decodeHint(readAsset(senior ? kSeniorHints : kClassicHints), index, out);
}
