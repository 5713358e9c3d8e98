/*
 * Draws every number from one engine, built and seeded on first use.
 */
#include "platform/base/Random.h"

namespace pf {

std::mt19937& randomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

void randomSeed(uint32_t seed) {
    randomEngine().seed(seed);
}

int randomInt(int lo, int hi) {
    // The distribution requires lo <= hi; an empty or single-value range returns without advancing
    // the engine.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(randomEngine());
}

double randomReal(double lo, double hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<double>(lo, hi)(randomEngine());
}

}  // namespace pf
