// The property-list reader: values, entities, and documents it must refuse.

#include <gtest/gtest.h>

#include "platform/resources/Plist.h"
#include "tests/resources/Fixtures.h"

using namespace pf;

namespace {

// Feeds literal documents to Plist::parse and checks both outcomes. A good one yields a value tree
// that is read by key and index, with typed getters that take a fallback; a broken one makes parse
// return false and leaves the output null.
TEST(PlistTest, ReadsEveryValueKind) {
    restest::Fixture fx;
    PlistValue v;
    ASSERT_TRUE(Plist::parse(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\">\n<!-- a comment -->\n<dict>"
        "<key>s</key><string>a &amp; b &lt;c&gt; &#x4E2D;&#25991;</string>"
        "<key>i</key><integer> -12 </integer><key>r</key><real>2.5</real>"
        "<key>t</key><true/><key>f</key><false/><key>empty</key><string/>"
        "<key>arr</key><array><integer>1</integer><dict><key>k</key><string>v</string></dict></array>"
        "<key>d</key><dict/></dict></plist>",
        v));
    // The two numeric references, one hexadecimal and one decimal, come out as the two Chinese
    // characters in UTF-8.
    EXPECT_EQ(v["s"].asString(), "a & b <c> 中文");
    EXPECT_EQ(v["i"].asInt(), -12);
    EXPECT_DOUBLE_EQ(v["r"].asDouble(), 2.5);
    EXPECT_TRUE(v["t"].asBool());
    // The fallback is the opposite of the stored value, so false can only come from the document.
    // The empty string below is tested against "x" in the same way.
    EXPECT_FALSE(v["f"].asBool(true));
    EXPECT_EQ(v["empty"].asString("x"), "");
    ASSERT_EQ(v["arr"].array().size(), 2u);
    EXPECT_EQ(v["arr"].array()[1]["k"].asString(), "v");
    EXPECT_TRUE(v["d"].isDict());
    EXPECT_TRUE(v["missing"].isNull());
    EXPECT_EQ(v["missing"].asInt(7), 7);
    EXPECT_EQ(v["s"].asInt(3), 3);  // not a number: the fallback
}

TEST(PlistTest, RefusesBrokenDocuments) {
    restest::Fixture fx;
    const char* bad[] = {
        "",
        "<plist version=\"1.0\"><dict><key>a</key></dict></plist>",        // key without value
        "<plist version=\"1.0\"><dict><string>x</string></dict></plist>",  // value without key
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</real></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><integer>twelve</integer></dict></plist>",
        "<plist version=\"1.0\"><dict><key>a</key><string>&bogus;</string></dict></plist>",
        "<plist version=\"1.0\"><dict></dict></plist>trailing",
        "<plist version=\"1.0\"><array><integer>1</integer>",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        // Starting from a filled value shows that a refusal clears the output rather than leaving
        // old content in place.
        PlistValue v = PlistValue::makeString("stale");
        EXPECT_FALSE(Plist::parse(text, v, "test"));
        EXPECT_TRUE(v.isNull());
    }
}

}  // namespace
