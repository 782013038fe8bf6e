/*
 * Holds a table of plain function pointers that load fills by name. Each pointer starts null, and
 * the table is ready for use only once load has returned true. It is an ordinary copyable value:
 * GlSurface keeps its own copy, while GlPresenter and GlProgram keep a reference, so the table
 * given to those two must outlive them. Calls act on whichever context is current on the calling
 * thread, not on one remembered here.
 */
#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace platform::gl {

// The OpenGL ES 2.0 entry points the platform and the shader passes use,
// fetched at run time from whatever made the context (SDL in a window, EGL
// without one), so nothing links against a particular GL library.
class GlFunctions {
public:
    using GetProcAddress = void* (*)(const char* name);

    // Fills every entry; returns false and names the first missing one in error.
    bool load(GetProcAddress getProc, std::string& error);

    // The types come from the declarations in gl2.h through decltype, which does not evaluate its
    // operand, so no GL symbol is needed at link time. A new entry needs a member here and a
    // matching lookup line in load; without the second, load still returns true and the pointer
    // stays null.
    decltype(&::glActiveTexture) ActiveTexture = nullptr;
    decltype(&::glAttachShader) AttachShader = nullptr;
    decltype(&::glBindAttribLocation) BindAttribLocation = nullptr;
    decltype(&::glBindBuffer) BindBuffer = nullptr;
    decltype(&::glBindFramebuffer) BindFramebuffer = nullptr;
    decltype(&::glBindTexture) BindTexture = nullptr;
    decltype(&::glBindRenderbuffer) BindRenderbuffer = nullptr;
    decltype(&::glBlendFunc) BlendFunc = nullptr;
    decltype(&::glBufferData) BufferData = nullptr;
    decltype(&::glCheckFramebufferStatus) CheckFramebufferStatus = nullptr;
    decltype(&::glClear) Clear = nullptr;
    decltype(&::glClearColor) ClearColor = nullptr;
    decltype(&::glCompileShader) CompileShader = nullptr;
    decltype(&::glCreateProgram) CreateProgram = nullptr;
    decltype(&::glCreateShader) CreateShader = nullptr;
    decltype(&::glDeleteBuffers) DeleteBuffers = nullptr;
    decltype(&::glDeleteFramebuffers) DeleteFramebuffers = nullptr;
    decltype(&::glDeleteProgram) DeleteProgram = nullptr;
    decltype(&::glDeleteRenderbuffers) DeleteRenderbuffers = nullptr;
    decltype(&::glDeleteShader) DeleteShader = nullptr;
    decltype(&::glDeleteTextures) DeleteTextures = nullptr;
    decltype(&::glDisable) Disable = nullptr;
    decltype(&::glDisableVertexAttribArray) DisableVertexAttribArray = nullptr;
    decltype(&::glDrawArrays) DrawArrays = nullptr;
    decltype(&::glEnable) Enable = nullptr;
    decltype(&::glEnableVertexAttribArray) EnableVertexAttribArray = nullptr;
    decltype(&::glFinish) Finish = nullptr;
    decltype(&::glFramebufferTexture2D) FramebufferTexture2D = nullptr;
    decltype(&::glFramebufferRenderbuffer) FramebufferRenderbuffer = nullptr;
    decltype(&::glGenBuffers) GenBuffers = nullptr;
    decltype(&::glGenFramebuffers) GenFramebuffers = nullptr;
    decltype(&::glGenRenderbuffers) GenRenderbuffers = nullptr;
    decltype(&::glGenTextures) GenTextures = nullptr;
    decltype(&::glGetAttribLocation) GetAttribLocation = nullptr;
    decltype(&::glGetError) GetError = nullptr;
    decltype(&::glGetIntegerv) GetIntegerv = nullptr;
    decltype(&::glGetProgramInfoLog) GetProgramInfoLog = nullptr;
    decltype(&::glGetProgramiv) GetProgramiv = nullptr;
    decltype(&::glGetShaderInfoLog) GetShaderInfoLog = nullptr;
    decltype(&::glGetShaderiv) GetShaderiv = nullptr;
    decltype(&::glGetString) GetString = nullptr;
    // Gives -1 for a name that is not an active uniform, and the Uniform calls silently ignore
    // location -1, so a mistyped name raises no GL error.
    decltype(&::glGetUniformLocation) GetUniformLocation = nullptr;
    decltype(&::glLinkProgram) LinkProgram = nullptr;
    // Pack and unpack settings last in the context until changed, so the alignment is set before
    // each transfer that relies on it.
    decltype(&::glPixelStorei) PixelStorei = nullptr;
    decltype(&::glReadPixels) ReadPixels = nullptr;
    decltype(&::glRenderbufferStorage) RenderbufferStorage = nullptr;
    decltype(&::glShaderSource) ShaderSource = nullptr;
    decltype(&::glTexImage2D) TexImage2D = nullptr;
    decltype(&::glTexParameteri) TexParameteri = nullptr;
    decltype(&::glTexSubImage2D) TexSubImage2D = nullptr;
    decltype(&::glUniform1f) Uniform1f = nullptr;
    decltype(&::glUniform1i) Uniform1i = nullptr;
    decltype(&::glUniform2f) Uniform2f = nullptr;
    decltype(&::glUniform3f) Uniform3f = nullptr;
    decltype(&::glUniform4f) Uniform4f = nullptr;
    decltype(&::glUniform1fv) Uniform1fv = nullptr;
    decltype(&::glUniformMatrix4fv) UniformMatrix4fv = nullptr;
    decltype(&::glUseProgram) UseProgram = nullptr;
    decltype(&::glVertexAttribPointer) VertexAttribPointer = nullptr;
    decltype(&::glViewport) Viewport = nullptr;
};

}  // namespace platform::gl
