// The picture decoder compiled into the fuzz programs, so that the sanitizers and coverage
// feedback reach inside it (the system's libstb.a is built without them). The linker then takes
// these definitions instead of that archive's member.
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
