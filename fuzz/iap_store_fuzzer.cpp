// libFuzzer entry of the iap_store target (body in fuzz/targets/).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumofuzz::iapStore(data, size);
}
