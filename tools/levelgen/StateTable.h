#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// An open-addressing hash map from packed board states (48-bit keys) to 32-bit indices, for
// the searches of the level tool. Linear probing, power-of-two capacity, grown at half load.
// Reused across searches: clear() forgets the entries cheaply and keeps the memory, so a
// search allocates nothing once the table has reached its working size. Not thread-safe;
// each worker owns its own.
class StateTable {
public:
    StateTable();

    // Inserts key with value if absent. Returns the stored value (the new one when inserted)
    // and sets inserted accordingly.
    uint32_t insert(uint64_t key, uint32_t value, bool& inserted) {
        if ((size_ + 1) * 2 > keys_.size()) grow();
        const uint64_t stored = key + 1;
        size_t i = slotOf(key);
        while (true) {
            const uint64_t k = keys_[i];
            if (k == stored) {
                inserted = false;
                return values_[i];
            }
            if (k == 0) {
                keys_[i] = stored;
                values_[i] = value;
                ++size_;
                inserted = true;
                return value;
            }
            i = (i + 1) & mask_;
        }
    }
    // Inserts key if absent, leaving its value alone; true when it was absent.
    bool insertKey(uint64_t key) {
        if ((size_ + 1) * 2 > keys_.size()) grow();
        const uint64_t stored = key + 1;
        size_t i = slotOf(key);
        while (true) {
            const uint64_t k = keys_[i];
            if (k == stored) return false;
            if (k == 0) {
                keys_[i] = stored;
                ++size_;
                return true;
            }
            i = (i + 1) & mask_;
        }
    }
    // The value of key, or kMissing.
    uint32_t find(uint64_t key) const;
    size_t size() const { return size_; }
    void clear();
    // Forgets exactly these keys (all the entries there are), cheaper than clear() when the
    // table has grown far larger than they fill.
    void clear(const uint64_t* keys, size_t count);

    static constexpr uint32_t kMissing = 0xFFFFFFFFu;

private:
    void grow();
    size_t slotOf(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }

    std::vector<uint64_t> keys_;  // key + 1; 0 marks an empty slot
    std::vector<uint32_t> values_;
    size_t size_ = 0;
    size_t mask_ = 0;
    int shift_ = 0;
};
