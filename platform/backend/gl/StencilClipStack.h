#pragma once
// StencilClipStack: the stencil-buffer state for nested clipping, as plain values.
//
// Each nesting level owns one bit of the 8-bit stencil buffer. Drawing a level's mask sets
// its bit wherever the mask covers (the old bit is cleared first, see bitToClear); drawing
// its content tests every open level at once: a normal level needs its bit set, an inverted
// level needs it clear. Because the levels are independent bits, an inverted clip nested in
// a normal one (or the reverse) masks exactly the intersection of the regions, and closing
// a level needs no redraw.
//
// The class knows nothing of GL: it answers what the renderer must set, so the logic is
// testable without a context. Levels beyond the eighth are counted but do not clip (the
// content is drawn as if that level were absent); overflowed() tells the caller to log it.
//
// Plain value; one per render target (each framebuffer has its own stencil buffer).

#include <cstdint>
#include <vector>

namespace pf {

struct StencilState {
    bool test = false;       // stencil test enabled
    bool writeColor = true;  // colour channels written (false while drawing a mask)
    enum class Func { Always, Equal } func = Func::Always;
    uint8_t ref = 0;             // reference value of the test / value written
    uint8_t readMask = 0;        // bits compared by the test
    uint8_t writeMask = 0;       // bits the draw may change
    bool replaceOnPass = false;  // where a fragment passes, write ref into writeMask's bits

    bool operator==(const StencilState& o) const {
        return test == o.test && writeColor == o.writeColor && func == o.func && ref == o.ref &&
               readMask == o.readMask && writeMask == o.writeMask && replaceOnPass == o.replaceOnPass;
    }
    bool operator!=(const StencilState& o) const { return !(*this == o); }
};

class StencilClipStack {
public:
    static constexpr int kMaxLevels = 8;

    // Opens a level and answers the state for drawing its mask. bitToClear() then names the
    // bit the renderer must clear in the whole buffer before the mask is drawn (0: none,
    // for a level that does not fit).
    StencilState beginMask();
    uint8_t bitToClear() const;

    // The mask of the innermost level is complete; answers the state for its content.
    StencilState beginContent(bool inverted);

    // Closes the innermost level; answers the state for what follows (the parent's content,
    // or no test at all). Unbalanced calls are ignored.
    StencilState end();

    // The state that applies now (after the last call).
    StencilState current() const { return current_; }
    int depth() const { return static_cast<int>(levels_.size()); }
    bool empty() const { return levels_.empty(); }
    // True once a level beyond kMaxLevels was opened (until reset).
    bool overflowed() const { return overflowed_; }
    void reset();

private:
    struct Level {
        bool inverted = false;
        bool contentStarted = false;
    };
    StencilState contentState(int levelsWithContent) const;
    StencilState maskState(int level) const;

    std::vector<Level> levels_;
    StencilState current_;
    bool overflowed_ = false;
};

}  // namespace pf
