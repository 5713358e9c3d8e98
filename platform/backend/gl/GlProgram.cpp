/*
 * Turns a pair of GLSL sources into a linked program and looks up the uniforms the renderer sets.
 * Any earlier program is destroyed first, and the new id is stored only after a successful link,
 * so a failed build leaves the object invalid with its locations at -1.
 */
#include "platform/backend/gl/GlProgram.h"

#include <vector>

#include "platform/base/Log.h"

namespace pf {

GLuint GlProgram::compile(const GlApi& gl, GLenum kind, const std::string& source, const char* name) {
    // GLSL wants the version directive ahead of any other code, so the header goes in front of the
    // source.
    std::string header = gl.es ? "#version 100\nprecision mediump float;\n" : "#version 120\n";
    std::string full = header + source;
    const char* text = full.c_str();
    GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        std::vector<char> message(1024, 0);
        gl.GetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
        log("GL: %s shader of program %s does not compile: %s",
            kind == GL_VERTEX_SHADER ? "vertex" : "fragment", name, message.data());
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GlProgram::build(const GlApi& gl, const char* name, const std::string& vertexSource,
                      const std::string& fragmentSource) {
    destroy(gl);
    GLuint vs = compile(gl, GL_VERTEX_SHADER, vertexSource, name);
    // The fragment shader is not tried when the vertex shader failed, which keeps a failure to one
    // log line.
    GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, fragmentSource, name) : 0;
    if (!vs || !fs) {
        if (vs) gl.DeleteShader(vs);
        return false;
    }
    GLuint p = gl.CreateProgram();
    gl.AttachShader(p, vs);
    gl.AttachShader(p, fs);
    // Attribute bindings take effect at link time, so they must come before LinkProgram.
    gl.BindAttribLocation(p, kPosition, "a_position");
    gl.BindAttribLocation(p, kTexCoord, "a_texCoord");
    gl.BindAttribLocation(p, kColor, "a_color");
    gl.LinkProgram(p);
    // GL only marks an attached shader for deletion; it goes away with the program, so this is
    // right whether or not the link worked.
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
    program_ = p;
    uMatrix = gl.GetUniformLocation(p, "u_matrix");
    uTexture = gl.GetUniformLocation(p, "u_texture");
    uThreshold = gl.GetUniformLocation(p, "u_threshold");
    uOpacity = gl.GetUniformLocation(p, "u_opacity");
    // Uniform1i writes to the program in use, hence the switch. It leaves p bound, so a caller
    // that caches the current program must forget it.
    gl.UseProgram(p);
    if (uTexture >= 0) gl.Uniform1i(uTexture, 0);
    return true;
}

void GlProgram::destroy(const GlApi& gl) {
    // The function pointer is null when the table was never loaded.
    if (program_ && gl.DeleteProgram) gl.DeleteProgram(program_);
    program_ = 0;
    uMatrix = uTexture = uThreshold = uOpacity = -1;
}

}  // namespace pf
