#pragma once
// Random numbers for the game: one seedable generator (Mersenne Twister) shared by all
// callers on the game thread. Tests seed it for repeatable runs; by default it is seeded
// from the system's entropy at first use.

#include <cstdint>
#include <random>

namespace pf {

void randomSeed(uint32_t seed);
// Uniform integer in [lo, hi] (both included); lo when hi < lo.
int randomInt(int lo, int hi);
// Uniform real in [lo, hi); lo when hi <= lo.
double randomReal(double lo, double hi);
// The shared engine, for std distributions.
std::mt19937& randomEngine();

}  // namespace pf
