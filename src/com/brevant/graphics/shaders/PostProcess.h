#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/brevant/graphics/shaders/Shader.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/FrameEffects.h"
#include "platform/tween/Easing.h"
#include "runtime/Array.h"

namespace platform::display {
class OpenGLView;
}

namespace platform::media {
class BitmapData;
}

namespace com::brevant::graphics::shaders {

// One full-screen pass: an off-screen framebuffer (colour texture and depth
// renderbuffer) that the frame is captured into, a quad and a program that
// draws the captured picture into the next pass's framebuffer or onto the
// screen. It shows in the display list through its view, which draws it
// when the stage renders; the view holds the pass while it is in a tree.
// Every GL object is released with the pass.
//
// A pass whose program has a frame step (the same picture computed on the
// CPU, see FrameEffects) skips GL where the driver rasterises on the CPU
// too: a frame whose whole chain of passes has frame steps is not captured
// through GL, and each pass works on the frame's words when its view is drawn.
class PostProcess : public rt::Object {
public:
    struct Uniform {
        int id = -1;
        double value = 0;
    };
    using RenderStep = std::function<void(const platform::geom::Rectangle&)>;
    // Computes the program's picture of source into target (which may be the same bitmap).
    using FrameStep = std::function<void(PostProcess& pass, const platform::media::BitmapData& source,
                                         platform::media::BitmapData& target)>;
    // Where passes use their frame steps.
    enum class FrameSteps { OnSoftwareDrivers, Always, Never };
    static FrameSteps frameSteps;

    static void describe(rt::ClassBuilder<PostProcess>& c);

    static const std::string vertexShader;
    // Six corners of (x, y, u, v) covering clip space; v is 0 at the bottom.
    static rt::Ref<rt::Array> get_vertices();

    // shader: a fragment program's text when literalText, else an asset id
    // (a ".glslx" id names a description with "fragment" and "vertex" texts).
    explicit PostProcess(const std::string& shader, bool literalText = false);
    ~PostProcess() override;

    GLuint framebuffer = 0;
    GLuint renderbuffer = 0;
    GLuint texture = 0;
    rt::Ref<Shader> fullScreenShader;
    GLuint buffer = 0;
    // 0 renders to the screen.
    GLuint renderTo = 0;
    GLuint defaultFramebuffer = 0;
    double time = 0;
    double timeScale = 1;
    int vertexSlot = -1;
    int texCoordSlot = -1;
    int imageUniform = -1;
    int resolutionUniform = -1;
    int resolutionUsUniform = -1;
    int timeUniform = -1;
    // In the order they were first set; shared so a running tween keeps its entry.
    std::vector<std::pair<std::string, std::shared_ptr<Uniform>>> uniforms;
    // What the view runs each frame; the pass's own step unless replaced.
    RenderStep render;
    // Set by the effects that have one; only the pass's own render step stands for it.
    FrameStep frameStep;
    platform::media::FrameEffects frameEffects;

    virtual void setUniform(const std::string& name, double value);
    virtual double getUniform(const std::string& name);
    virtual void tweenUniform(const std::string& name, double value, double duration = 1,
                              platform::tween::EasingFunction easing = nullptr);
    virtual rt::Ref<PostProcess> set_to(const rt::Ref<PostProcess>& next);
    virtual void enable(const rt::Ref<PostProcess>& to = nullptr);
    virtual void rebuild();
    virtual void createRenderbuffer(int width, int height);
    virtual void createTexture(int width, int height);
    virtual void capture();
    void renderStep(const platform::geom::Rectangle& rect);
    // The frame step of a program that is a colour matrix, made from the pass's uniforms.
    using MatrixOf = platform::media::FrameEffects::ColourMatrix (*)(const PostProcess& pass);
    void stepAsColourMatrix(MatrixOf matrixOf);
    // A custom uniform as the program sees it: its value, 0 when never set.
    float uniformValue(const std::string& name) const;

    // The pass's display object (made again when no tree holds it any more).
    std::shared_ptr<platform::display::OpenGLView> view();
    // The view's parent container, if it is in one.
    bool hasParent();
    void removeFromParent();

    // The size of the render targets: the screen's in full screen, else the game's stage.
    static void targetSize(int& width, int& height);

private:
    // The pass's own render step, told apart from a replacement by its type.
    struct OwnStep {
        PostProcess* pass;
        void operator()(const platform::geom::Rectangle& rect) const { pass->renderStep(rect); }
    };

    bool usable() const;
    void releaseObjects();
    bool armFrameSteps();
    bool canStepInFrame(int width, int height) const;
    bool stepInFrame(platform::media::BitmapData& frame);
    std::shared_ptr<Uniform> findUniform(const std::string& name) const;
    void checkFramebuffer();
    void chooseSources(const std::string& shader, bool literalText, std::string& vertex, std::string& fragment);

    std::shared_ptr<platform::gl::GlSurface> surface_;
    std::weak_ptr<platform::display::OpenGLView> view_;
    std::weak_ptr<Shader> builtShader_;
    std::weak_ptr<PostProcess> next_;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    // The stage render whose view runs the frame step (0: none), and whether
    // it starts from the frame or from what the previous pass gave.
    uint64_t armedFrame_ = 0;
    bool fromFrame_ = false;
    std::shared_ptr<platform::media::BitmapData> received_;
};

}  // namespace com::brevant::graphics::shaders
