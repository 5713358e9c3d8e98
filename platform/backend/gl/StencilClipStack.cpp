#include "platform/backend/gl/StencilClipStack.h"

#include <cstddef>

namespace pf {

StencilState StencilClipStack::contentState(int levelsWithContent) const {
    StencilState s;
    int n = levelsWithContent < kMaxLevels ? levelsWithContent : kMaxLevels;
    for (int i = 0; i < n; ++i) {
        // A level whose mask is still being drawn (this clip is part of that mask) does not
        // restrict the drawing.
        if (!levels_[static_cast<std::size_t>(i)].contentStarted) continue;
        uint8_t bit = static_cast<uint8_t>(1u << i);
        s.readMask = static_cast<uint8_t>(s.readMask | bit);
        if (!levels_[static_cast<std::size_t>(i)].inverted) s.ref = static_cast<uint8_t>(s.ref | bit);
    }
    if (s.readMask != 0) {
        s.test = true;
        s.func = StencilState::Func::Equal;
    }
    return s;
}

StencilState StencilClipStack::maskState(int level) const {
    if (level >= kMaxLevels) {
        // The mask of a level that does not fit must not show: write nothing at all.
        StencilState s = contentState(level);
        s.writeColor = false;
        return s;
    }
    StencilState s;
    s.test = true;
    s.writeColor = false;
    s.func = StencilState::Func::Always;
    s.ref = static_cast<uint8_t>(1u << level);
    s.writeMask = s.ref;
    s.replaceOnPass = true;
    return s;
}

StencilState StencilClipStack::beginMask() {
    int level = depth();
    levels_.push_back(Level{});
    if (level >= kMaxLevels) overflowed_ = true;
    current_ = maskState(level);
    return current_;
}

uint8_t StencilClipStack::bitToClear() const {
    int level = depth() - 1;
    if (level < 0 || level >= kMaxLevels) return 0;
    return static_cast<uint8_t>(1u << level);
}

StencilState StencilClipStack::beginContent(bool inverted) {
    if (levels_.empty()) return current_;
    levels_.back().inverted = inverted;
    levels_.back().contentStarted = true;
    current_ = contentState(depth());
    return current_;
}

StencilState StencilClipStack::end() {
    if (levels_.empty()) return current_;
    levels_.pop_back();
    // A clip drawn as part of an enclosing level's mask returns to drawing that mask.
    if (!levels_.empty() && !levels_.back().contentStarted)
        current_ = maskState(depth() - 1);
    else
        current_ = contentState(depth());
    return current_;
}

void StencilClipStack::reset() {
    levels_.clear();
    current_ = StencilState{};
    overflowed_ = false;
}

}  // namespace pf
