// libFuzzer entry of the user_default target (body in fuzz/targets/).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumofuzz::userDefault(data, size);
}
