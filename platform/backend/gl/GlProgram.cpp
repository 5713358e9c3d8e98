/*
 * Builds a linked GL program from a vertex and a fragment source, preferring a binary the driver
 * made earlier over compiling. build() adds the version header, asks load(), and when that gives 0
 * compiles, links and passes the result to store(). Both routes end in adopt(), which takes
 * ownership of the program and looks up its uniforms. Since build() destroys the previous program
 * first, a failed build leaves the object without one.
 */
#include "platform/backend/gl/GlProgram.h"

#include <vector>

#include "platform/base/Log.h"

namespace pf {

namespace {

// GLSL wants the version directive ahead of any code, so the sources must not carry one of their
// own.
std::string withHeader(const GlApi& gl, const std::string& source) {
    return (gl.es ? "#version 100\nprecision mediump float;\n" : "#version 120\n") + source;
}

// Part of a program's cache key besides its sources: the attribute slots bound before linking.
const char* kAttributeSlots = "\n// a_position 0, a_texCoord 1, a_color 2\n";

}  // namespace

// Returns 0 on failure with the shader object already deleted, so the caller has nothing to free
// for it.
GLuint GlProgram::compile(const GlApi& gl, GLenum kind, const std::string& source, const char* name) {
    const char* text = source.c_str();
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // Zero filled, so the text stays terminated even if the driver writes nothing; a longer
        // message is cut to fit.
        std::vector<char> message(1024, 0);
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
        log("GL: %s shader of program %s does not compile: %s",
            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, message.data());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint GlProgram::load(const GlApi& gl, const std::string& vertex, const std::string& fragment,
                       const GlProgramCache& cache) {
    GlProgramCache::Binary binary;
    // ProgramBinary is an optional entry point and may be null. All failures here return 0, which
    // build() takes as the order to compile.
    if (!gl.ProgramBinary || !cache.find(vertex, fragment, binary)) return 0;
    GLuint p = gl.CreateProgram();
    gl.ProgramBinary(p, binary.format, binary.bytes.data(), static_cast<GLint>(binary.bytes.size()));
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok) return p;
    // Another driver state than the one that made it (the driver says so, not the key).
    gl.DeleteProgram(p);
    // Dropped so that a refused binary is not tried again; the compile that follows stores a new
    // one.
    cache.forget(vertex, fragment);
    return 0;
}

// Best effort: it reports nothing, and build() succeeds whether or not a binary could be kept.
void GlProgram::store(const GlApi& gl, GLuint program, const std::string& vertex, const std::string& fragment,
                      const GlProgramCache& cache) {
    if (!gl.GetProgramBinary || !cache.enabled()) return;
    GLint length = 0;
    gl.GetProgramiv(program, kGlProgramBinaryLength, &length);
    if (length <= 0) return;
    GlProgramCache::Binary binary;
    binary.bytes.resize(static_cast<size_t>(length));
    GLsizei got = 0;
    GLenum format = 0;
    gl.GetProgramBinary(program, length, &got, &format, binary.bytes.data());
    // The driver may write fewer bytes than it announced; the buffer is cut to what it wrote so
    // that no padding reaches the file.
    if (got <= 0 || got > length) return;
    binary.bytes.resize(static_cast<size_t>(got));
    binary.format = format;
    cache.keep(vertex, fragment, binary);
}

bool GlProgram::build(const GlApi& gl, const char* name, const std::string& vertexSource,
                      const std::string& fragmentSource, const GlProgramCache& cache) {
    destroy(gl);
    const std::string vertex = withHeader(gl, vertexSource), fragment = withHeader(gl, fragmentSource);
    // The slot list goes into the key only, not into the compiled text. Whoever changes a slot
    // number must change kAttributeSlots too, or binaries linked with the old slots would still
    // match.
    const std::string vertexKey = vertex + kAttributeSlots;
    if (GLuint p = load(gl, vertexKey, fragment, cache)) {
        adopt(gl, p);
        return true;
    }
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertex, name);
    // Skipped when the vertex shader failed, so at most the vertex shader is left to delete below.
    GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, fragment, name) : 0;
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Attribute bindings take effect at the next link, so they must come before LinkProgram.
    gl.BindAttribLocation(p, kPosition, "a_position");
    gl.BindAttribLocation(p, kTexCoord, "a_texCoord");
    gl.BindAttribLocation(p, kColor, "a_color");
    gl.LinkProgram(p);
    // The shaders are still attached, so GL only marks them here and frees them together with the
    // program.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        std::vector<char> message(1024, 0);
        gl.GetProgramInfoLog(p, static_cast<GLsizei>(message.size()), nullptr, message.data());
        log("GL: program %s does not link: %s", name, message.data());
        gl.DeleteProgram(p);
        return false;
    }
    store(gl, p, vertexKey, fragment, cache);
    adopt(gl, p);
    return true;
}

void GlProgram::adopt(const GlApi& gl, GLuint p) {
    program_ = p;
    uMatrix = gl.GetUniformLocation(p, "u_matrix");
    uTexture = gl.GetUniformLocation(p, "u_texture");
    uThreshold = gl.GetUniformLocation(p, "u_threshold");
    uOpacity = gl.GetUniformLocation(p, "u_opacity");
    // Uniform1i writes to the program in use, hence the bind. The program stays bound on return,
    // so a caller that tracks the current program must reset its record.
    gl.UseProgram(p);
    if (uTexture >= 0) gl.Uniform1i(uTexture, 0);
}

void GlProgram::destroy(const GlApi& gl) {
    // Zeroing the id afterwards makes a second call harmless, and the pointer test covers a
    // function table that was never loaded.
    if (program_ && gl.DeleteProgram) gl.DeleteProgram(program_);
    program_ = 0;
    uMatrix = uTexture = uThreshold = uOpacity = -1;
}

}  // namespace pf
