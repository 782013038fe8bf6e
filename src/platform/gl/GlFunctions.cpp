/*
 * Fills the GL function table by asking a caller-supplied lookup for each entry by its C name.
 * Every lookup goes through one small functor, which casts the address to the type of the member
 * it fills and remembers the first name that came back null. Only after the whole list has been
 * tried does that name become an error text and a false result.
 */
#include "platform/gl/GlFunctions.h"

namespace platform::gl {

namespace {

struct Loader {
    GlFunctions::GetProcAddress getProc;
    std::string missing;

    // F is deduced from the member passed in, so the cast gives each pointer its exact signature.
    // A member and its string must name the same function: the compiler cannot notice a mismatch,
    // and calls would reach the wrong driver function.
    template <class F>
    void operator()(F& target, const char* name) {
        target = reinterpret_cast<F>(getProc(name));
        // Later failures keep the first name: with glClear and glViewport both absent, the error
        // names glClear.
        if (!target && missing.empty()) missing = name;
    }
};

}  // namespace

bool GlFunctions::load(GetProcAddress getProc, std::string& error) {
    Loader l{getProc, {}};
    l(ActiveTexture, "glActiveTexture");
    l(AttachShader, "glAttachShader");
    l(BindAttribLocation, "glBindAttribLocation");
    l(BindBuffer, "glBindBuffer");
    l(BindFramebuffer, "glBindFramebuffer");
    l(BindTexture, "glBindTexture");
    l(BindRenderbuffer, "glBindRenderbuffer");
    l(BlendFunc, "glBlendFunc");
    l(BufferData, "glBufferData");
    l(CheckFramebufferStatus, "glCheckFramebufferStatus");
    l(Clear, "glClear");
    l(ClearColor, "glClearColor");
    l(CompileShader, "glCompileShader");
    l(CreateProgram, "glCreateProgram");
    l(CreateShader, "glCreateShader");
    l(DeleteBuffers, "glDeleteBuffers");
    l(DeleteFramebuffers, "glDeleteFramebuffers");
    l(DeleteProgram, "glDeleteProgram");
    l(DeleteRenderbuffers, "glDeleteRenderbuffers");
    l(DeleteShader, "glDeleteShader");
    l(DeleteTextures, "glDeleteTextures");
    l(Disable, "glDisable");
    l(DisableVertexAttribArray, "glDisableVertexAttribArray");
    l(DrawArrays, "glDrawArrays");
    l(Enable, "glEnable");
    l(EnableVertexAttribArray, "glEnableVertexAttribArray");
    l(Finish, "glFinish");
    l(FramebufferTexture2D, "glFramebufferTexture2D");
    l(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    l(GenBuffers, "glGenBuffers");
    l(GenFramebuffers, "glGenFramebuffers");
    l(GenRenderbuffers, "glGenRenderbuffers");
    l(GenTextures, "glGenTextures");
    l(GetAttribLocation, "glGetAttribLocation");
    l(GetError, "glGetError");
    l(GetIntegerv, "glGetIntegerv");
    l(GetProgramInfoLog, "glGetProgramInfoLog");
    l(GetProgramiv, "glGetProgramiv");
    l(GetShaderInfoLog, "glGetShaderInfoLog");
    l(GetShaderiv, "glGetShaderiv");
    l(GetString, "glGetString");
    l(GetUniformLocation, "glGetUniformLocation");
    l(LinkProgram, "glLinkProgram");
    l(PixelStorei, "glPixelStorei");
    l(ReadPixels, "glReadPixels");
    l(RenderbufferStorage, "glRenderbufferStorage");
    l(ShaderSource, "glShaderSource");
    l(TexImage2D, "glTexImage2D");
    l(TexParameteri, "glTexParameteri");
    l(TexSubImage2D, "glTexSubImage2D");
    l(Uniform1f, "glUniform1f");
    l(Uniform1i, "glUniform1i");
    l(Uniform2f, "glUniform2f");
    l(Uniform3f, "glUniform3f");
    l(Uniform4f, "glUniform4f");
    l(Uniform1fv, "glUniform1fv");
    l(UniformMatrix4fv, "glUniformMatrix4fv");
    l(UseProgram, "glUseProgram");
    l(VertexAttribPointer, "glVertexAttribPointer");
    l(Viewport, "glViewport");
    // On failure the entries that were found stay set and the others are null, so the false result
    // must be heeded. On success error is left untouched.
    if (!l.missing.empty()) {
        error = "OpenGL function " + l.missing + " is not available";
        return false;
    }
    return true;
}

}  // namespace platform::gl
