// libFuzzer entry of the board_rules target (body in fuzz/targets/).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumofuzz::boardRules(data, size);
}
