#pragma once
// ImageReleaser: frees pictures' pixel memory on a worker thread of its own and gives the
// freed memory back to the system there (malloc_trim).
//
// Freeing a texture's CPU copy once it is uploaded unmaps megabytes: a millisecond or more
// for each large picture, on the game thread in the middle of a frame (the first frame
// uploads every picture of the title). Handed here instead, the game thread only moves the
// buffer. The worker starts with start() or the first picture handed over (starting a thread
// takes milliseconds in a process this size: a loader of pictures starts it ahead), and is
// joined when the process exits, after freeing what is left.
//
// release() may be called from any thread.

#include "platform/resources/Image.h"

namespace pf {

class ImageReleaser {
public:
    // Takes the image's pixels (the image is left empty) and frees them soon.
    static void release(Image& image);
    // Starts the worker now, if it is not running yet.
    static void start();
    // Waits until everything handed over so far is freed (tests).
    static void drain();
    // Keeps malloc's freed memory instead of giving it back after freeing (benchmarks compare
    // the two).
    static void setKeepFreedMemory(bool keep);
    // Gives every allocation of 128 KiB or more its own mapping for good (malloc's mmap
    // threshold fixed), so that freeing one gives its memory back at once. Left to itself,
    // glibc raises that threshold to the size of each mapped block freed; large pictures and a
    // software GL's textures are then carved from the heap and leave holes there that stay
    // resident. Once, early, by a program that shows pictures in a window; nothing where malloc
    // has no such setting.
    static void mapLargeAllocations();
};

}  // namespace pf
