/*
 * Finds, forgets and rehashes the entries of an open-addressing table whose slots hold key + 1,
 * with 0 for empty. Growth at half load keeps empty slots available, which is what ends the probe
 * for an absent key.
 */
#include "tools/levelgen/StateTable.h"

#include <algorithm>

namespace {
constexpr int kInitialBits = 14;
}

StateTable::StateTable() {
    keys_.assign(size_t{1} << kInitialBits, 0);
    values_.assign(keys_.size(), 0);
    mask_ = keys_.size() - 1;
    shift_ = 64 - kInitialBits;
}

uint32_t StateTable::find(uint64_t key) const {
    const uint64_t stored = key + 1;
    size_t i = slotOf(key);
    while (true) {
        const uint64_t k = keys_[i];
        if (k == stored) return values_[i];
        if (k == 0) return kMissing;
        i = (i + 1) & mask_;
    }
}

void StateTable::clear() {
    if (size_ == 0) return;
    std::fill(keys_.begin(), keys_.end(), 0);
    size_ = 0;
}

void StateTable::clear(const uint64_t* keys, size_t count) {
    // With 16384 slots, 2048 keys or more take the full wipe, as does a list whose length differs
    // from size_.
    if (count * 8 >= keys_.size() || count != size_) {
        clear();
        return;
    }
    for (size_t j = 0; j < count; ++j) {
        // This probe walks past empty slots, since earlier rounds may have emptied some in the
        // same run.
        size_t i = slotOf(keys[j]);
        while (keys_[i] != keys[j] + 1) i = (i + 1) & mask_;
        keys_[i] = 0;
    }
    size_ = 0;
}

void StateTable::grow() {
    std::vector<uint64_t> oldKeys;
    std::vector<uint32_t> oldValues;
    oldKeys.swap(keys_);
    oldValues.swap(values_);
    keys_.assign(oldKeys.size() * 2, 0);
    values_.assign(keys_.size(), 0);
    mask_ = keys_.size() - 1;
    --shift_;
    size_ = 0;
    for (size_t j = 0; j < oldKeys.size(); ++j) {
        if (oldKeys[j] == 0) continue;
        size_t i = slotOf(oldKeys[j] - 1);
        while (keys_[i] != 0) i = (i + 1) & mask_;
        keys_[i] = oldKeys[j];
        values_[i] = oldValues[j];
        ++size_;
    }
}
