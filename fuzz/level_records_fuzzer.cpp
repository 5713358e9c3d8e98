// libFuzzer entry of the level_records target (body in fuzz/targets/).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumofuzz::levelRecords(data, size);
}
