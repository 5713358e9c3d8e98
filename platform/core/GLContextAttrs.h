#pragma once
// GLContextAttrs: what the application asks of the rendering surface before it is created
// (bits per colour channel, depth and stencil bits, multisampling count). A plain value.

namespace pf {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;
};

}  // namespace pf
