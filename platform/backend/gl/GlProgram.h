#pragma once
// GlProgram: one linked shader program of the GL renderer and its uniform locations.
//
// Sources are written once in the common subset of GLSL ES 1.00 and GLSL 1.20; build()
// prefixes the version line (and default precision on ES). With a program cache, a program
// linked once is loaded from its stored binary in later runs, no shader compiled
// (GlProgramCache says why); one the driver refuses is compiled and stored anew. Attribute
// slots are fixed for every program so that the vertex layout is set up the same way
// whichever is bound: 0 position (x, y), 1 texture coordinate (u, v), 2 colour (normalised
// bytes).
//
// Owned by the renderer, which destroys it while the context is current. Game thread only.

#include <string>

#include "platform/backend/gl/GlApi.h"
#include "platform/backend/gl/GlProgramCache.h"

namespace pf {

class GlProgram {
public:
    enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

    // Loads the program from the cache, or compiles and links it (and stores its binary);
    // false (and one log line with the driver's message) on failure.
    bool build(const GlApi& gl, const char* name, const std::string& vertexSource,
               const std::string& fragmentSource, const GlProgramCache& cache = GlProgramCache());
    void destroy(const GlApi& gl);

    GLuint id() const { return program_; }
    bool valid() const { return program_ != 0; }
    // Uniform locations; -1 when the program does not use it.
    GLint uMatrix = -1;     // mat4 u_matrix: design space to clip space
    GLint uTexture = -1;    // sampler2D u_texture
    GLint uThreshold = -1;  // float u_threshold: alpha at or below which a fragment is dropped
    GLint uOpacity = -1;    // float u_opacity: alpha factor of the colourless strip program

private:
    static GLuint compile(const GlApi& gl, GLenum kind, const std::string& source, const char* name);
    static GLuint load(const GlApi& gl, const std::string& vertex, const std::string& fragment,
                       const GlProgramCache& cache);
    static void store(const GlApi& gl, GLuint program, const std::string& vertex, const std::string& fragment,
                      const GlProgramCache& cache);
    // Takes the linked program: uniform locations, the sampler on unit 0.
    void adopt(const GlApi& gl, GLuint program);
    GLuint program_ = 0;
};

}  // namespace pf
