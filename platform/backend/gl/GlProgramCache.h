#pragma once
// GlProgramCache: linked GL programs kept on disk as the driver's own binaries, so that a
// later run loads them (glProgramBinary) instead of compiling their sources.
//
// Why: on Mesa the first glCompileShader of a context builds the GLSL built-in function
// library, about 6 MB of heap kept for the context's life, even when Mesa's own shader cache
// then skips the compile. A program loaded from its binary needs no compiler at all.
//
// One file per program, named by a hash of its key: the driver's description (vendor,
// renderer and version strings, so another driver build never loads it) and both sources.
// The file repeats the whole key, and find() answers only for an exact match; a file that is
// short, foreign or of another key is ignored; the renderer forgets a binary the driver refuses.
// Files are written atomically (FileUtils); a folder that cannot be written simply keeps
// nothing. Without a folder the cache finds and keeps nothing.
//
// Plain value, no GL calls (the renderer's programs read and write through it). Game thread.

#include <cstdint>
#include <string>
#include <vector>

namespace pf {

class GlProgramCache {
public:
    struct Binary {
        uint32_t format = 0;  // the driver's binary format (glProgramBinary's binaryFormat)
        std::vector<uint8_t> bytes;
    };

    GlProgramCache() = default;
    // folder: an absolute path, made on the first keep(); driver: names the driver build.
    GlProgramCache(std::string folder, std::string driver);

    bool enabled() const { return !folder_.empty(); }
    bool find(const std::string& vertex, const std::string& fragment, Binary& out) const;
    void keep(const std::string& vertex, const std::string& fragment, const Binary& binary) const;
    void forget(const std::string& vertex, const std::string& fragment) const;

    // The file that holds the program of these sources (tests).
    std::string fileFor(const std::string& vertex, const std::string& fragment) const;

private:
    std::string keyOf(const std::string& vertex, const std::string& fragment) const;

    std::string folder_;  // ends with '/', or empty
    std::string driver_;
};

}  // namespace pf
