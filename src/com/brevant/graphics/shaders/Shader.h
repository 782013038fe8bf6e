#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gl/GlFunctions.h"
#include "runtime/Object.h"

namespace platform::gl {
class GlSurface;
}

namespace com::brevant::graphics::shaders {

// One OpenGL program built from a list of program texts. A text that does
// not compile stops the build (the rest is not compiled, nothing is linked);
// both failures trace the driver's log. Without a GL context it is an empty
// program that does nothing.
class Shader : public rt::Object {
public:
    struct Source {
        std::string src;
        bool fragment = false;
    };

    static void describe(rt::ClassBuilder<Shader>& c);

    explicit Shader(const std::vector<Source>& sources);
    ~Shader() override;

    GLuint program = 0;

    // The shader object, or 0 when the text did not compile.
    virtual GLuint compile(const std::string& source, int type);
    virtual int attribute(const std::string& name);
    virtual int uniform(const std::string& name);
    virtual void bind();

    // Whether the program linked: only then does drawing with it mean anything.
    bool linked() const { return linked_; }

private:
    bool usable() const;

    std::shared_ptr<platform::gl::GlSurface> surface_;
    bool linked_ = false;
};

}  // namespace com::brevant::graphics::shaders
