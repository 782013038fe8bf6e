/*
 * Compiles two shaders, links them into a program and turns a driver failure into an exception
 * carrying its log. The object keeps a reference to the function table, so that table and the
 * context must last until the destructor has run.
 */
#include "platform/gl/GlProgram.h"

#include "runtime/TextError.h"

namespace platform::gl {

GlProgram::GlProgram(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
                     const std::vector<std::pair<GLuint, std::string>>& attributes)
    : gl_(gl) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so what was made so far is
        // deleted by hand.
        gl_.DeleteShader(vs);
        throw;
    }
    program_ = gl_.CreateProgram();
    gl_.AttachShader(program_, vs);
    gl_.AttachShader(program_, fs);
    for (const auto& [location, name] : attributes) gl_.BindAttribLocation(program_, location, name.c_str());
    gl_.LinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it along with the program, so this
    // covers both link outcomes.
    gl_.DeleteShader(vs);
    gl_.DeleteShader(fs);
    GLint ok = 0;
    gl_.GetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return;
    char log[2048] = {0};
    gl_.GetProgramInfoLog(program_, sizeof log, nullptr, log);
    gl_.DeleteProgram(program_);
    program_ = 0;
    throw rt::TextError(std::string("Shader program failed to link: ") + log);
}

GlProgram::~GlProgram() {
    if (program_) gl_.DeleteProgram(program_);
}

GLuint GlProgram::compile(GLenum kind, const std::string& source) {
    GLuint shader = gl_.CreateShader(kind);
    const char* text = source.c_str();
    // A null length array tells GL that the text ends at its NUL.
    gl_.ShaderSource(shader, 1, &text, nullptr);
    gl_.CompileShader(shader);
    GLint ok = 0;
    gl_.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {0};
    gl_.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl_.DeleteShader(shader);
    throw rt::TextError(std::string(kind == GL_VERTEX_SHADER ? "Vertex" : "Fragment") +
                        " shader failed to compile: " + log);
}

GLint GlProgram::uniform(const char* name) const { return gl_.GetUniformLocation(program_, name); }

void GlProgram::use() const { gl_.UseProgram(program_); }

}  // namespace platform::gl
