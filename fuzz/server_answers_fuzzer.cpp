// libFuzzer entry of the server_answers target (body in fuzz/targets/).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return lumofuzz::serverAnswers(data, size);
}
