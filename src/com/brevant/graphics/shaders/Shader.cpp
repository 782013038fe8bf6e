/*
 * Builds an OpenGL program on the shared GlSurface and owns it. The constructor does the whole
 * build: it makes the context current, compiles and attaches each text, then links, and linked_
 * turns true only when that succeeds. A build that fails partway keeps its program name, which the
 * destructor deletes. The class's methods ask usable() before touching GL, so a Shader may outlive
 * the context.
 */
#include "com/brevant/graphics/shaders/Shader.h"

#include "platform/gl/GlSurface.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace com::brevant::graphics::shaders {

namespace {

// A GL ES fragment program needs a default float precision; texts written
// for desktop GL leave it out, so one is given ahead of any text that does
// not pin its own language version (a later declaration in the text wins).
const char* const FRAGMENT_PRECISION =
    "#ifdef GL_ES\n"
    "#ifdef GL_FRAGMENT_PRECISION_HIGH\n"
    "precision highp float;\n"
    "#else\n"
    "precision mediump float;\n"
    "#endif\n"
    "#endif\n";

// Asks for the length first and sizes the buffer from it. The trailing nulls and newlines are then
// cut, so the traced text ends at its last real character.
std::string infoLog(const platform::gl::GlFunctions& gl, GLuint object, bool program) {
    GLint length = 0;
    if (program) gl.GetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else gl.GetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing null, so 1 means an empty log.
    if (length <= 1) return "";
    std::string log(static_cast<std::size_t>(length), '\0');
    if (program) gl.GetProgramInfoLog(object, length, nullptr, log.data());
    else gl.GetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

}  // namespace

Shader::Shader(const std::vector<Source>& sources) : surface_(platform::gl::GlSurface::shared()) {
    // No texts (a missing program file, already reported): no program at all.
    if (!usable() || sources.empty()) return;
    const auto& gl = surface_->functions();
    surface_->makeCurrent();
    program = gl.CreateProgram();
    // Paired with untrack() in the destructor, which runs it under the same condition: a nonzero
    // program on a live surface.
    surface_->track();
    for (const Source& s : sources) {
        // During construction this virtual call reaches Shader::compile, even when a derived class
        // overrides it.
        GLuint shader = compile(s.src, s.fragment ? GL_FRAGMENT_SHADER : GL_VERTEX_SHADER);
        // Leaves program set but linked_ false, so attribute and uniform answer -1.
        if (!shader) return;
        gl.AttachShader(program, shader);
        // Still attached: the GL deletes it with the program.
        gl.DeleteShader(shader);
    }
    gl.LinkProgram(program);
    GLint status = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &status);
    if (status) {
        linked_ = true;
        return;
    }
    rt::traceHere(infoLog(gl, program, true));
    GLint validate = 0;
    gl.GetProgramiv(program, GL_VALIDATE_STATUS, &validate);
    rt::traceHere("VALIDATE_STATUS: " + std::to_string(validate));
    rt::traceHere("ERROR: " + std::to_string(gl.GetError()));
}

// When the surface is gone there is no context left to delete from, so the name is simply dropped.
Shader::~Shader() {
    if (!program || !usable()) return;
    surface_->makeCurrent();
    surface_->functions().DeleteProgram(program);
    surface_->untrack();
}

bool Shader::usable() const { return surface_ && surface_->alive(); }

// Works in whichever context is current; the constructor has made the surface's own current before
// calling. The caller owns the returned shader object and has to attach or delete it.
GLuint Shader::compile(const std::string& source, int type) {
    if (!usable()) return 0;
    const auto& gl = surface_->functions();
    GLuint shader = gl.CreateShader(static_cast<GLenum>(type));
    std::string text = source;
    // GLSL wants #version ahead of any other statement, so a text that has one is passed on
    // unchanged.
    if (type == GL_FRAGMENT_SHADER && source.find("#version") == std::string::npos) text = FRAGMENT_PRECISION + text;
    const char* p = text.c_str();
    gl.ShaderSource(shader, 1, &p, nullptr);
    gl.CompileShader(shader);
    GLint status = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status) return shader;
    rt::traceHere(infoLog(gl, shader, false));
    gl.DeleteShader(shader);
    return 0;
}

// -1 is also what GL answers for a name that is not an active attribute, so callers can treat both
// cases alike.
int Shader::attribute(const std::string& name) {
    if (!usable() || !linked_) return -1;
    return surface_->functions().GetAttribLocation(program, name.c_str());
}

int Shader::uniform(const std::string& name) {
    if (!usable() || !linked_) return -1;
    return surface_->functions().GetUniformLocation(program, name.c_str());
}

// For an empty Shader program is 0, and binding it unbinds whatever program was in use.
void Shader::bind() {
    if (usable()) surface_->functions().UseProgram(program);
}

void Shader::describe(rt::ClassBuilder<Shader>& c) {
    c.name("com.brevant.graphics.shaders.Shader")
        .factory([](const rt::Args& a) {
            // A missing argument, or one that is not a list, leaves this empty and so makes an
            // empty program.
            std::vector<Source> sources;
            if (auto list = a.empty() ? nullptr : a[0].array()) {
                for (const auto& item : *list)
                    sources.push_back({rt::getProperty(item, "src").toText(), rt::getProperty(item, "fragment").toFlag()});
            }
            return std::make_shared<Shader>(sources);
        })
        .property("program", [](Shader& s) { return rt::Dynamic(static_cast<int>(s.program)); })
        .rawMethod("compile",
                   [](Shader& s, const rt::Args& a) {
                       GLuint shader = s.compile(a.empty() ? "" : a[0].toText(), a.size() > 1 ? a[1].toInt() : 0);
                       // Callers by name get null for a failed compile, where C++ callers get 0.
                       return shader ? rt::Dynamic(static_cast<int>(shader)) : rt::Dynamic();
                   })
        .method("attribute", &Shader::attribute)
        .method("uniform", &Shader::uniform)
        .method("bind", &Shader::bind);
}

}  // namespace com::brevant::graphics::shaders
