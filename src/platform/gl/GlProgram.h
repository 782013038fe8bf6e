#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/gl/GlFunctions.h"

namespace platform::gl {

// A linked vertex + fragment shader program. Compile and link errors throw
// rt::TextError with the driver's log, so a bad shader names itself.
class GlProgram {
public:
    // Attributes are bound to the given locations before linking.
    GlProgram(const GlFunctions& gl, const std::string& vertexSource, const std::string& fragmentSource,
              const std::vector<std::pair<GLuint, std::string>>& attributes);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;
    void use() const;

private:
    GLuint compile(GLenum kind, const std::string& source);

    const GlFunctions& gl_;
    GLuint program_ = 0;
};

}  // namespace platform::gl
