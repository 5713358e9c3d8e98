#pragma once
// UTF-8 encoding of one code point, shared by the text engine, the plist reader and the
// hosts' string conversions. Pure function; any thread.

#include <cstdint>
#include <string>

namespace pf {

// Appends the UTF-8 bytes of cp to out; a value beyond U+10FFFF appends nothing.
void appendUtf8(std::string& out, uint32_t cp);

}  // namespace pf
