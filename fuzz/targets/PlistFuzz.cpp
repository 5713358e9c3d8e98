// Property-list text straight into the reader, then every accessor over the whole tree.
#include <string>

#include "fuzz/FuzzEnv.h"
#include "fuzz/FuzzTargets.h"
#include "platform/resources/Plist.h"

namespace {

// Recurses with depth one higher for each child, so with the root at 0 a member of a dict in a
// root array is checked at 2.
void visit(const pf::PlistValue& v, int depth) {
    fuzzCheck(depth <= 66, "the tree is no deeper than the reader's nesting limit");
    (void)v.asDouble(1.5);
    (void)v.asFloat(2.5f);
    (void)v.asInt(3);
    (void)v.asBool(true);
    (void)v.asString("none");
    (void)v["frames"].asString();
    // On a value of another type both accessors must give an empty container, which also makes the
    // loops below do nothing.
    fuzzCheck(v.isDict() || v.dict().empty(), "only a dict has members");
    fuzzCheck(v.isArray() || v.array().empty(), "only an array has elements");
    for (const auto& member : v.dict()) {
        fuzzCheck(v.has(member.first), "a member is found by its key");
        visit(member.second, depth + 1);
    }
    for (const auto& element : v.array()) visit(element, depth + 1);
}

}  // namespace

namespace lumofuzz {

int plist(const uint8_t* data, size_t size) {
    FuzzEnv::get();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    pf::PlistValue root;
    const bool ok = pf::Plist::parse(xml, root, "fuzz input");
    // Checked one way only: a successful parse may still give a null root. The walk below runs
    // after a failure too, trying the accessors on a null value.
    fuzzCheck(ok || root.isNull(), "a failed parse leaves an empty value");
    visit(root, 0);
    return 0;
}

}  // namespace lumofuzz
