// The stencil arithmetic of nested clips: which bits a mask writes and which a content tests.
#include "platform/backend/gl/StencilClipStack.h"

#include <gtest/gtest.h>

using pf::StencilClipStack;
using pf::StencilState;

TEST(StencilClipStack, NoClipMeansNoTest) {
    StencilClipStack s;
    EXPECT_FALSE(s.current().test);
    EXPECT_TRUE(s.current().writeColor);
    // Unbalanced calls are ignored.
    EXPECT_FALSE(s.end().test);
    EXPECT_FALSE(s.beginContent(false).test);
}

TEST(StencilClipStack, EachLevelOwnsOneBit) {
    StencilClipStack s;
    for (int level = 0; level < StencilClipStack::kMaxLevels; ++level) {
        StencilState mask = s.beginMask();
        const uint8_t bit = static_cast<uint8_t>(1u << level);
        EXPECT_EQ(s.bitToClear(), bit);
        EXPECT_TRUE(mask.test);
        EXPECT_FALSE(mask.writeColor);
        EXPECT_EQ(mask.func, StencilState::Func::Always);
        EXPECT_TRUE(mask.replaceOnPass);
        EXPECT_EQ(mask.ref, bit);
        EXPECT_EQ(mask.writeMask, bit);
        StencilState content = s.beginContent(false);
        EXPECT_TRUE(content.writeColor);
        EXPECT_EQ(content.writeMask, 0);
        EXPECT_EQ(content.readMask, static_cast<uint8_t>((bit << 1) - 1));  // every open level
        EXPECT_EQ(content.ref, content.readMask);
    }
}

TEST(StencilClipStack, InvertedLevelsNeedTheirBitClear) {
    struct Case {
        bool outerInverted, innerInverted;
        uint8_t ref;
    };
    const Case cases[] = {{false, false, 0x3}, {false, true, 0x1}, {true, false, 0x2}, {true, true, 0x0}};
    for (const Case& c : cases) {
        StencilClipStack s;
        s.beginMask();
        s.beginContent(c.outerInverted);
        s.beginMask();
        StencilState content = s.beginContent(c.innerInverted);
        EXPECT_EQ(content.readMask, 0x3);
        EXPECT_EQ(content.ref, c.ref) << c.outerInverted << c.innerInverted;
        // Closing the inner level returns to the outer level's test alone.
        StencilState after = s.end();
        EXPECT_EQ(after.readMask, 0x1);
        EXPECT_EQ(after.ref, c.outerInverted ? 0 : 1);
        EXPECT_FALSE(s.end().test);
        EXPECT_TRUE(s.empty());
    }
}

TEST(StencilClipStack, ClipInsideAMaskReturnsToTheMask) {
    StencilClipStack s;
    s.beginMask();  // level 0: its mask is being drawn...
    s.beginMask();  // ...and contains a clip of its own
    StencilState inner = s.beginContent(false);
    // The outer mask in progress does not restrict what the inner clip draws.
    EXPECT_EQ(inner.readMask, 0x2);
    StencilState back = s.end();
    EXPECT_FALSE(back.writeColor);
    EXPECT_EQ(back.writeMask, 0x1);
    EXPECT_EQ(back.func, StencilState::Func::Always);
}

TEST(StencilClipStack, LevelsBeyondEightDoNotClip) {
    StencilClipStack s;
    for (int i = 0; i < StencilClipStack::kMaxLevels; ++i) {
        s.beginMask();
        s.beginContent(false);
    }
    EXPECT_FALSE(s.overflowed());
    StencilState mask = s.beginMask();
    EXPECT_TRUE(s.overflowed());
    EXPECT_EQ(s.bitToClear(), 0);
    EXPECT_FALSE(mask.writeColor);  // the mask stays invisible
    EXPECT_EQ(mask.writeMask, 0);   // and writes no bit of the others
    StencilState content = s.beginContent(false);
    EXPECT_EQ(content.readMask, 0xFF);  // only the eight real levels clip
    s.end();
    EXPECT_EQ(s.depth(), StencilClipStack::kMaxLevels);
    s.reset();
    EXPECT_FALSE(s.overflowed());
    EXPECT_TRUE(s.empty());
}
