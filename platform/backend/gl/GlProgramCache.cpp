/*
 * Stores program binaries as files and finds them again by driver description and sources. keyOf()
 * joins these into one key, fileFor() hashes it into a file name, and the whole key is written
 * into the file as well. find() therefore compares the stored key and does not rely on the hash.
 * Problems with the disk or the file content end as a miss or as nothing kept, with no error
 * passed on.
 */
#include "platform/backend/gl/GlProgramCache.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/io/FileUtils.h"

namespace pf {

namespace {

// File layout: the magic, the binary format and the key's length (little-endian 32-bit
// each), the key, then the binary.
constexpr char kMagic[8] = {'L', 'G', 'P', 'B', 'I', 'N', '1', '\n'};
// 8 bytes of magic and two 32-bit numbers: the key starts at byte 16.
constexpr size_t kHeader = sizeof kMagic + 8;
// A program binary is a few kilobytes; anything far larger is not one of ours.
constexpr size_t kMaxFile = 16 << 20;

// Written byte by byte, so the file does not depend on the host's byte order: 0x1234 becomes 34 12
// 00 00.
void put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must have checked that four bytes exist at this offset. The cast to uint8_t keeps
// bytes above 127 from being sign-extended into the higher ones.
uint32_t get32(const std::string& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

// 64-bit FNV-1a. Two keys with the same hash would share one file; the later one kept replaces the
// other, which then simply misses in find().
uint64_t fnv1a(const std::string& s) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace

GlProgramCache::GlProgramCache(std::string folder, std::string driver) : driver_(std::move(driver)) {
    // fileFor() appends the bare file name, so the slash has to be there. An empty folder stays
    // empty, since that is what enabled() tests.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    folder_ = std::move(folder);
}

std::string GlProgramCache::keyOf(const std::string& vertex, const std::string& fragment) const {
    std::string key = driver_;
    // The zero bytes mark where each part ends; without them the sources "ab" + "c" and "a" + "bc"
    // would give the same key.
    key.push_back('\0');
    key += vertex;
    key.push_back('\0');
    key += fragment;
    return key;
}

std::string GlProgramCache::fileFor(const std::string& vertex, const std::string& fragment) const {
    if (!enabled()) return std::string();
    char name[40];
    std::snprintf(name, sizeof name, "program-%016llx.bin",
                  static_cast<unsigned long long>(fnv1a(keyOf(vertex, fragment))));
    return folder_ + name;
}

// Fills out only after every check has passed; on false it is untouched.
bool GlProgramCache::find(const std::string& vertex, const std::string& fragment, Binary& out) const {
    if (!enabled()) return false;
    const FileRead file = FileUtils::getInstance()->readFile(fileFor(vertex, fragment), kMaxFile);
    if (file.status != ReadStatus::kOk) return false;
    const std::string& data = file.data;
    if (data.size() < kHeader || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0) return false;
    const uint32_t format = get32(data, sizeof kMagic);
    const size_t keyLength = get32(data, sizeof kMagic + 4);
    const std::string key = keyOf(vertex, fragment);
    // Comparing the length with the real key first keeps a damaged length field from being used as
    // an offset. A file that ends right after the key holds no binary and is refused too.
    if (keyLength != key.size() || data.size() <= kHeader + keyLength) return false;
    if (data.compare(kHeader, keyLength, key) != 0) return false;
    out.format = format;
    out.bytes.assign(data.begin() + static_cast<std::ptrdiff_t>(kHeader + keyLength), data.end());
    return true;
}

void GlProgramCache::keep(const std::string& vertex, const std::string& fragment,
                          const Binary& binary) const {
    if (!enabled() || binary.bytes.empty()) return;
    FileUtils* files = FileUtils::getInstance();
    // Without a folder the program is just not kept, and a later run compiles it again.
    if (!files->isDirectoryExist(folder_) && !files->createDirectory(folder_)) return;
    const std::string key = keyOf(vertex, fragment);
    std::string data(kMagic, sizeof kMagic);
    put32(data, binary.format);
    put32(data, static_cast<uint32_t>(key.size()));
    data += key;
    data.append(reinterpret_cast<const char*>(binary.bytes.data()), binary.bytes.size());
    files->writeDataToFile(data, fileFor(vertex, fragment));
}

void GlProgramCache::forget(const std::string& vertex, const std::string& fragment) const {
    if (!enabled()) return;
    FileUtils::getInstance()->removeFile(fileFor(vertex, fragment));  // quiet when it is gone
}

}  // namespace pf
