/*
 * Runs chains of full-screen passes, through GL or on the CPU. The constructor picks the program
 * text, makes the GL objects and looks up the program's slots. In each frame capture must come
 * before the stage is drawn: it either binds the framebuffer, so that the drawing lands in the
 * texture, or arms the chain for CPU steps. When the views are drawn, stepInFrame does the work of
 * an armed pass, while renderStep is the GL way and draws the texture into renderTo. Both read the
 * stored uniforms afresh, so values set or tweened between frames take effect.
 */
#include "com/brevant/graphics/shaders/PostProcess.h"

#include "com/brevant/Engine.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/OpenGLView.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/Capabilities.h"
#include "platform/system/FileSystem.h"
#include "platform/tween/Tweener.h"
#include "runtime/AnonObject.h"
#include "runtime/ByNameError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/StringMap.h"
#include "runtime/Trace.h"
#include "runtime/Xml.h"

namespace com::brevant::graphics::shaders {

// Hands the quad's corners on unchanged, as they are already in clip space. A .glslx file may
// bring its own vertex text instead.
const std::string PostProcess::vertexShader =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "attribute vec4 aVertex;\n"
    "attribute vec2 aTexCoord;\n"
    "varying vec2 vTexCoord;\n"
    "void main() {\n"
    "vTexCoord = aTexCoord;\n"
    "gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);\n"
    "}";

namespace {

// Two triangles of three corners, four floats each: 16 bytes a corner with the texture coordinates
// at byte 8. renderStep passes this stride and offset to GL, so the layouts must change together.
const float QUAD[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};
// A longer chain is taken for a loop.
constexpr int MAX_CHAIN = 64;
// A pass's colour texture or depth buffer, at the four bytes a pixel drivers
// keep: a full screen of today's largest displays is a fraction of it.
constexpr double MAX_TARGET_BYTES = 256.0 * 1024 * 1024;

// Sizes come from scripts and settings: the driver must never see one it
// cannot take (a software one crashes the process on it).
void checkTargetSize(const char* member, const char* what, int width, int height, int driverMax) {
    // Negative sides must be caught first: two of them would multiply to a positive area and could
    // pass the byte limit below.
    if (width < 0 || height < 0)
        rt::memberError(member, std::string("a ") + what + " of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " has a negative side");
    // A negative driverMax means that no limit is known, as when a create method is called without
    // a live surface.
    if (driverMax >= 0 && (width > driverMax || height > driverMax))
        rt::memberError(member, std::string("a ") + what + " of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " is beyond the driver's largest side, " +
                                    std::to_string(driverMax));
    // Doubles keep the product from overflowing int. 8192 x 8192 x 4 is exactly 256 MiB and
    // passes; 8193 x 8192 is refused.
    if (double(width) * double(height) * 4 > MAX_TARGET_BYTES)
        rt::memberError(member, std::string("a ") + what + " of " + std::to_string(width) + " x " +
                                    std::to_string(height) + " would take more than " +
                                    std::to_string(int(MAX_TARGET_BYTES / (1024 * 1024))) + " MiB");
}

// The size of the stage as it is now, whereas targetSize gives the size the textures are made
// with. Without a stage the two are the same.
void stageSize(int& width, int& height) {
    if (auto stage = Engine::stage) {
        width = stage->stageWidth;
        height = stage->stageHeight;
        return;
    }
    PostProcess::targetSize(width, height);
}

// The text of a program file: an asset, or a file of the data folder the
// asset list does not name. Absolute paths and ".." never leave the folder.
std::optional<std::string> programText(const std::string& id) {
    // Tested before either lookup, so a path leading out of the folder is refused even if an asset
    // had that name.
    if (!platform::system::FileSystem::isSafeRelativePath(id)) {
        rt::traceHere("Shader file \"" + id + "\" is not inside the game's data folder; the effect stays off");
        return std::nullopt;
    }
    auto text = platform::system::Assets::exists(id) ? platform::system::Assets::getText(id)
                                                     : platform::system::FileSystem::readTextOrNull(id);
    // An empty file counts as missing: in both cases chooseSources leaves the fragment text empty.
    if (!text || text->empty()) {
        rt::traceHere("Shader file \"" + id + "\" is missing or empty; the effect stays off");
        return std::nullopt;
    }
    return text;
}

}  // namespace

// One setting for all passes. armFrameSteps reads it at each capture, so a change counts from the
// next capture on.
PostProcess::FrameSteps PostProcess::frameSteps = PostProcess::FrameSteps::OnSoftwareDrivers;

// GL objects are made only with a live surface, but the shader and its slots are set up either
// way. The framebuffer must exist before rebuild, which attaches the colour and depth targets to
// it.
PostProcess::PostProcess(const std::string& shader, bool literalText) : surface_(platform::gl::GlSurface::shared()) {
    render = OwnStep{this};
    std::string vertex, fragment;
    // Comes before any GL object is made, so a parse error thrown from here leaves nothing to
    // release.
    chooseSources(shader, literalText, vertex, fragment);
    if (usable()) {
        const auto& gl = surface_->functions();
        surface_->makeCurrent();
        gl.GenFramebuffers(1, &framebuffer);
        // Each GL object made is counted with track and each one deleted with untrack; the calls
        // must stay paired.
        surface_->track();
        try {
            rebuild();
        } catch (...) {
            // A size refused: no destructor runs for a pass never made.
            releaseObjects();
            throw;
        }
        checkFramebuffer();
        gl.GenBuffers(1, &buffer);
        surface_->track();
        gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
        gl.BufferData(GL_ARRAY_BUFFER, sizeof QUAD, QUAD, GL_STATIC_DRAW);
        gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    }
    std::vector<Shader::Source> sources;
    // Without fragment text the vertex text is left out too, and the shader gets an empty list.
    if (!fragment.empty()) sources = {{vertex, false}, {fragment, true}};
    fullScreenShader = std::make_shared<Shader>(sources);
    // Lets canStepInFrame notice that fullScreenShader was replaced: the CPU step computes the
    // picture of the program built here and of no other.
    builtShader_ = fullScreenShader;
    imageUniform = fullScreenShader->uniform("uImage0");
    timeUniform = fullScreenShader->uniform("uTime");
    resolutionUniform = fullScreenShader->uniform("uResolution");
    resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
    // renderStep skips a slot below 0, which stands for an attribute the program does not use.
    vertexSlot = fullScreenShader->attribute("aVertex");
    texCoordSlot = fullScreenShader->attribute("aTexCoord");
}

PostProcess::~PostProcess() {
    // The view may outlive the pass in a tree; it must not call back into it.
    if (auto v = view_.lock()) {
        v->render = nullptr;
        v->drawIntoFrame = nullptr;
    }
    platform::tween::Tweener::stop(this);
    fullScreenShader.reset();
    releaseObjects();
}

// Serves the destructor and the constructor's error path, so it must cope with objects that were
// never made. Without a live surface it makes no GL calls.
void PostProcess::releaseObjects() {
    if (!usable()) return;
    const auto& gl = surface_->functions();
    surface_->makeCurrent();
    GLuint* objects[] = {&texture, &renderbuffer, &framebuffer, &buffer};
    if (texture) gl.DeleteTextures(1, &texture);
    if (renderbuffer) gl.DeleteRenderbuffers(1, &renderbuffer);
    if (framebuffer) gl.DeleteFramebuffers(1, &framebuffer);
    if (buffer) gl.DeleteBuffers(1, &buffer);
    // Untracks only what existed and zeroes each name, so that a second call finds nothing to
    // delete.
    for (GLuint* o : objects) {
        if (*o) surface_->untrack();
        *o = 0;
    }
}

bool PostProcess::usable() const { return surface_ && surface_->alive(); }

// The vertex text starts as the default, and only a .glslx file can replace it. The fragment text
// stays empty when the file cannot be read, which the constructor takes as having no program.
void PostProcess::chooseSources(const std::string& shader, bool literalText, std::string& vertex,
                                std::string& fragment) {
    vertex = vertexShader;
    if (literalText) {
        fragment = shader;
        return;
    }
    auto text = programText(shader);
    if (!text) return;
    // The suffix itself has six characters, so an id that is nothing but ".glslx" is read as plain
    // program text.
    if (shader.size() > 6 && shader.ends_with(".glslx")) {
        rt::Xml doc = rt::Xml::parse(*text, shader).firstElement();
        if (!doc) throw rt::TextError(shader + " has no element");
        fragment = doc.node("fragment").text();
        if (doc.hasNode("vertex")) vertex = doc.node("vertex").text();
        return;
    }
    fragment = *text;
}

void PostProcess::targetSize(int& width, int& height) {
    if (Engine::engine && Engine::engine->isInFullScreen()) {
        width = rt::intPart(platform::system::Capabilities::screenResolutionX);
        height = rt::intPart(platform::system::Capabilities::screenResolutionY);
        return;
    }
    rt::Dynamic w = Engine::projectSetting("stageWidth"), h = Engine::projectSetting("stageHeight");
    rt::Dynamic scale = Engine::projectSetting("gameScale");
    // Without the game's settings (an engine on its own) the stage gives the size.
    if (w.isNull() || h.isNull()) {
        auto stage = Engine::stage;
        width = stage ? stage->stageWidth : 0;
        height = stage ? stage->stageHeight : 0;
        return;
    }
    // A missing scale counts as 1. Settings of 640 x 480 with a scale of 1.5 give 960 x 720.
    double s = scale.isNull() ? 1.0 : scale.toNumber();
    width = rt::intPart(w.toNumber() * s);
    height = rt::intPart(h.toNumber() * s);
}

// Only reports: an incomplete framebuffer is traced and the pass is kept. It leaves framebuffer 0
// bound.
void PostProcess::checkFramebuffer() {
    const auto& gl = surface_->functions();
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status == GL_FRAMEBUFFER_COMPLETE) return;
    if (status == GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT) rt::traceHere("FRAMEBUFFER_INCOMPLETE_ATTACHMENT");
    else if (status == GL_FRAMEBUFFER_UNSUPPORTED) rt::traceHere("GL_FRAMEBUFFER_UNSUPPORTED");
    else rt::traceHere("Check frame buffer: " + std::to_string(status));
}

// Makes both targets anew at the current targetSize. The framebuffer keeps its name, so a previous
// pass that has it in renderTo stays linked.
void PostProcess::rebuild() {
    if (!usable()) return;
    int w = 0, h = 0;
    targetSize(w, h);
    // Refused before the old targets go, so a refusal changes nothing.
    checkTargetSize("PostProcess.rebuild", "texture", w, h, surface_->maxTextureSize());
    checkTargetSize("PostProcess.rebuild", "renderbuffer", w, h, surface_->maxRenderbufferSize());
    const auto& gl = surface_->functions();
    surface_->makeCurrent();
    // Must stay bound until both create methods are done, as they attach to whichever framebuffer
    // is bound.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (texture) {
        gl.DeleteTextures(1, &texture);
        // Zeroed so that createTexture does not delete and untrack the same texture again.
        texture = 0;
        surface_->untrack();
    }
    if (renderbuffer) {
        gl.DeleteRenderbuffers(1, &renderbuffer);
        renderbuffer = 0;
        surface_->untrack();
    }
    createTexture(w, h);
    createRenderbuffer(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Replaces the colour texture. A caller other than rebuild has to bind the pass's framebuffer
// first, or the texture is attached elsewhere.
void PostProcess::createTexture(int width, int height) {
    // Checked even without a live surface, so negative and oversized requests are refused there
    // too.
    checkTargetSize("PostProcess.createTexture", "texture", width, height, usable() ? surface_->maxTextureSize() : -1);
    if (!usable()) return;
    const auto& gl = surface_->functions();
    if (texture) {
        gl.DeleteTextures(1, &texture);
        surface_->untrack();
    }
    gl.GenTextures(1, &texture);
    surface_->track();
    // Kept for the CPU way, which runs only where the stage and the frame have exactly this size.
    textureWidth_ = width;
    textureHeight_ = height;
    gl.BindTexture(GL_TEXTURE_2D, texture);
    // The null pointer reserves storage without filling it; capture clears it before anything is
    // drawn.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    // Clamped edges and filters without mipmaps let the texture have any size: OpenGL ES 2
    // requires both for sides that are not powers of two, and the default minifying filter would
    // ask for mipmaps.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
}

// Follows the steps of createTexture for the depth storage, with the same need for the right
// framebuffer to be bound.
void PostProcess::createRenderbuffer(int width, int height) {
    checkTargetSize("PostProcess.createRenderbuffer", "renderbuffer", width, height,
                    usable() ? surface_->maxRenderbufferSize() : -1);
    if (!usable()) return;
    const auto& gl = surface_->functions();
    if (renderbuffer) {
        gl.DeleteRenderbuffers(1, &renderbuffer);
        surface_->untrack();
    }
    gl.GenRenderbuffers(1, &renderbuffer);
    surface_->track();
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
}

// Starts a frame. If the chain can be armed, no GL call is made here; otherwise this pass's
// framebuffer is cleared and left bound, so what is drawn next lands in its texture until
// renderStep binds another target.
void PostProcess::capture() {
    if (!usable() || armFrameSteps()) return;
    // Cancels an earlier arming, so that stepInFrame does not run on a frame that is now captured
    // through GL.
    armedFrame_ = 0;
    const auto& gl = surface_->functions();
    surface_->makeCurrent();
    int w = 0, h = 0;
    stageSize(w, h);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.Viewport(0, 0, w, h);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void PostProcess::renderStep(const platform::geom::Rectangle&) {
    // The clock runs even while the effect is off, as it advances before the return below. With a
    // timeScale of 2, an elapsed 0.016 adds 0.032.
    time += timeScale * Engine::elapsedTime;
    // A program that failed to build leaves the picture as it is: the effect is off.
    if (!usable() || !fullScreenShader || !fullScreenShader->linked()) return;
    const auto& gl = surface_->functions();
    if (renderTo) gl.BindFramebuffer(GL_FRAMEBUFFER, renderTo);
    else surface_->bindScreen();
    int tw = 0, th = 0, sw = 0, sh = 0;
    targetSize(tw, th);
    stageSize(sw, sh);
    gl.Viewport(0, 0, tw, th);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fullScreenShader->bind();
    if (vertexSlot >= 0) gl.EnableVertexAttribArray(static_cast<GLuint>(vertexSlot));
    if (texCoordSlot >= 0) gl.EnableVertexAttribArray(static_cast<GLuint>(texCoordSlot));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture);
    gl.BindBuffer(GL_ARRAY_BUFFER, buffer);
    if (vertexSlot >= 0)
        gl.VertexAttribPointer(static_cast<GLuint>(vertexSlot), 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    if (texCoordSlot >= 0)
        gl.VertexAttribPointer(static_cast<GLuint>(texCoordSlot), 2, GL_FLOAT, GL_FALSE, 16,
                               reinterpret_cast<void*>(8));
    // A sampler takes the number of the texture unit, 0 for GL_TEXTURE0, not the texture's name.
    // GL ignores uniform calls with location -1, so a program may leave out any of these uniforms.
    gl.Uniform1i(imageUniform, 0);
    gl.Uniform1f(timeUniform, static_cast<float>(time));
    gl.Uniform2f(resolutionUniform, static_cast<float>(sw), static_cast<float>(sh));
    // Takes the screen scale out of the stage size: a width of 1280 at a scale of 2 gives 640. A
    // scale of 0 gives 0 instead of a division by zero.
    const double scaleX = Engine::screenScaleX * Engine::SCALE, scaleY = Engine::screenScaleY * Engine::SCALE;
    gl.Uniform2f(resolutionUsUniform, scaleX != 0 ? static_cast<float>(rt::intPart(sw / scaleX)) : 0.f,
                 scaleY != 0 ? static_cast<float>(rt::intPart(sh / scaleY)) : 0.f);
    // Sent at every draw, so setUniform and a running tween need only change the stored value.
    for (const auto& [name, u] : uniforms) gl.Uniform1f(u->id, static_cast<float>(u->value));
    gl.DrawArrays(GL_TRIANGLES, 0, 6);
    // The bindings are undone so that what draws next does not inherit this pass's buffer,
    // texture, slots or program.
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    if (vertexSlot >= 0) gl.DisableVertexAttribArray(static_cast<GLuint>(vertexSlot));
    if (texCoordSlot >= 0) gl.DisableVertexAttribArray(static_cast<GLuint>(texCoordSlot));
    gl.UseProgram(0);
    if (gl.GetError() == GL_INVALID_FRAMEBUFFER_OPERATION) rt::traceHere("INVALID_FRAMEBUFFER_OPERATION!!");
}

// A pass qualifies only while its CPU step stands for what GL would draw: render is still its own
// step, the shader is the linked one it was built with, and the texture has the given size.
bool PostProcess::canStepInFrame(int width, int height) const {
    return frameStep && render.target<OwnStep>() && fullScreenShader && fullScreenShader == builtShader_.lock() &&
           fullScreenShader->linked() && textureWidth_ == width && textureHeight_ == height;
}

// The next stage render runs the chain from here on the frame's words when
// every pass of it can: then nothing is captured through GL.
bool PostProcess::armFrameSteps() {
    if (frameSteps == FrameSteps::Never) return false;
    if (frameSteps == FrameSteps::OnSoftwareDrivers && !surface_->softwareDriver()) return false;
    int w = 0, h = 0, tw = 0, th = 0;
    stageSize(w, h);
    targetSize(tw, th);
    // CPU steps do not resize the picture, so targets that differ from the stage need GL.
    if (tw != w || th != h) return false;
    const PostProcess* p = this;
    // Walks to the pass that draws to the screen and gives up at the first one that cannot take
    // part, since one frame is never split between the two ways. A chain leading back to itself is
    // refused at the 65th step instead of looping forever.
    for (int length = 1;; ++length) {
        if (length > MAX_CHAIN || !p->canStepInFrame(w, h)) return false;
        if (!p->renderTo) break;
        auto next = p->next_.lock();
        // The link is weak: the next pass may be gone, or have another framebuffer, while renderTo
        // still holds the old number.
        if (!next || next->framebuffer != p->renderTo) return false;
        p = next.get();
    }
    // Capture comes before the render it prepares, hence the + 1: armed at frame number 41, the
    // pass steps only at 42, and an unused arming lapses by itself. Only the first pass is armed
    // here; stepInFrame arms the others one by one.
    armedFrame_ = platform::gl::GlSurface::frameNumber() + 1;
    fromFrame_ = true;
    return true;
}

// What renderStep and the GL around the view do, on the frame's words: the
// first pass reads the frame, each pass hands its picture to the next one,
// the last writes the frame. A pass that is not drawn leaves the frame as it
// is, as through GL.
bool PostProcess::stepInFrame(platform::media::BitmapData& frame) {
    const uint64_t now = platform::gl::GlSurface::frameNumber();
    // False means that the pass was not armed for this render. Clearing the mark lets each arming
    // serve a single draw.
    if (armedFrame_ != now) return false;
    armedFrame_ = 0;
    // The same advance as in renderStep, so time runs alike both ways.
    time += timeScale * Engine::elapsedTime;
    const platform::media::BitmapData* source = fromFrame_ ? &frame : received_.get();
    platform::media::BitmapData* target = &frame;
    if (renderTo) {
        auto next = next_.lock();
        if (!next || next->framebuffer != renderTo) return true;
        // The bitmap belongs to the receiving pass and is used again in later frames; a new one is
        // made only when the frame's size changes.
        auto& into = next->received_;
        if (!into || into->width() != frame.width() || into->height() != frame.height())
            into = platform::media::BitmapData::create(frame.width(), frame.height(), false, 0xFF000000u);
        target = into.get();
        // Arms the next pass for this same render, so its view has to be drawn after this one.
        next->armedFrame_ = now;
        next->fromFrame_ = false;
    }
    // Sized at capture from the stage; a frame of another size keeps its picture.
    if (source && frameStep && frame.width() == textureWidth_ && frame.height() == textureHeight_)
        frameStep(*this, *source, *target);
    return true;
}

// The matrix is made again at each step, so changed uniforms show at once. MatrixOf is a plain
// function pointer and cannot capture, so whatever varies must come from the pass.
void PostProcess::stepAsColourMatrix(MatrixOf matrixOf) {
    frameStep = [matrixOf](PostProcess& pass, const platform::media::BitmapData& source,
                           platform::media::BitmapData& target) {
        pass.frameEffects.colourMatrix(source, target, matrixOf(pass));
    };
}

// Narrowed to float as in renderStep, so a matrix works with the value the program gets. The 0 for
// an unset name matches GL, where uniforms start at 0; getUniform answers -1 instead.
float PostProcess::uniformValue(const std::string& name) const {
    auto u = findUniform(name);
    return u ? static_cast<float>(u->value) : 0.f;
}

std::shared_ptr<PostProcess::Uniform> PostProcess::findUniform(const std::string& name) const {
    for (const auto& [key, u] : uniforms) {
        if (key == name) return u;
    }
    return nullptr;
}

// A known name has its entry changed in place, because a running tween may hold it. A new name is
// looked up in the program once, and if that gives -1 the call does nothing and no entry is made.
void PostProcess::setUniform(const std::string& name, double value) {
    if (auto u = findUniform(name)) {
        u->value = value;
        return;
    }
    int id = fullScreenShader ? fullScreenShader->uniform(name) : -1;
    if (id == -1) return;
    uniforms.emplace_back(name, std::make_shared<Uniform>(Uniform{id, value}));
}

double PostProcess::getUniform(const std::string& name) {
    auto u = findUniform(name);
    return u ? u->value : -1;
}

// Starts from the stored value, so the uniform must have been set before; for an unknown name
// nothing happens.
void PostProcess::tweenUniform(const std::string& name, double value, double duration,
                               platform::tween::EasingFunction easing) {
    auto u = findUniform(name);
    if (!u) return;
    platform::tween::TweenSpec spec;
    spec.target = u.get();
    spec.duration = duration;
    spec.ease = easing;
    // Both closures share ownership of the entry, so it stays valid for as long as the tween keeps
    // them.
    spec.properties.push_back({"value", [u] { return u->value; }, [u](double v) { u->value = v; }, value});
    platform::tween::Tweener::tween(std::move(spec));
}

// Copies the framebuffer name, with null going back to defaultFramebuffer. Linking does not keep
// the next pass alive. As next is returned, a->set_to(b)->set_to(c) links a to b and b to c.
rt::Ref<PostProcess> PostProcess::set_to(const rt::Ref<PostProcess>& next) {
    renderTo = next ? next->framebuffer : defaultFramebuffer;
    next_ = next;
    return next;
}

std::shared_ptr<platform::display::OpenGLView> PostProcess::view() {
    if (auto v = view_.lock()) return v;
    auto v = std::make_shared<platform::display::OpenGLView>();
    // The view owns the pass while a tree holds the view; the pass only
    // remembers the view, so nothing keeps either alive in a circle.
    v->render = [self = selfRef<PostProcess>()](const platform::geom::Rectangle& rect) {
        // A copy: the step may replace the pass's render step while it runs.
        if (RenderStep step = self->render) step(rect);
    };
    v->drawIntoFrame = [self = selfRef<PostProcess>()](platform::media::BitmapData& frame) {
        return self->stepInFrame(frame);
    };
    // Held weakly, so the caller must keep the returned view or add it to a container, or it is
    // gone at once.
    view_ = v;
    return v;
}

// Looks at view_ directly, since view() would make a view only to find it without a parent.
bool PostProcess::hasParent() {
    auto v = view_.lock();
    return v && v->parent();
}

void PostProcess::removeFromParent() {
    auto v = view_.lock();
    if (!v) return;
    // The local v keeps the view, and the pass its closures hold, alive until this returns, even
    // if the container had the last reference.
    if (auto p = v->parent()) p->removeChild(v);
}

// Without an engine root the pass is not shown but is still linked. Enable a chain from first to
// last: views added later are drawn later, and each pass needs the picture of the one before.
void PostProcess::enable(const rt::Ref<PostProcess>& to) {
    if (Engine::engine && Engine::engine->root) {
        auto root = Engine::engine->root;
        // On top; a second enable moves it there again instead of asking for a place past the end.
        root->addChild(view());
    }
    set_to(to);
}

// A new array for each call, so a script that changes it does not touch QUAD.
rt::Ref<rt::Array> PostProcess::get_vertices() {
    auto a = rt::Array::make();
    for (float v : QUAD) a->push(static_cast<double>(v));
    return a;
}

void PostProcess::describe(rt::ClassBuilder<PostProcess>& c) {
    using P = PostProcess;
    // Gives scripts a GL name to read, as null while it is 0; no setter goes with it.
    auto handle = [](GLuint P::*member) {
        return [member](P& p) { return p.*member ? rt::Dynamic(static_cast<int>(p.*member)) : rt::Dynamic(); };
    };
    c.name("com.brevant.graphics.shaders.PostProcess")
        .factory([](const rt::Args& a) {
            return std::make_shared<P>(a.empty() ? "" : a[0].toText(), a.size() > 1 && a[1].toFlag());
        })
        .property("to", [](P&) { return rt::Dynamic(); },
                  [](P& p, const rt::Dynamic& v) { p.set_to(v.objectAs<P>()); })
        .property("framebuffer", handle(&P::framebuffer))
        .property("renderbuffer", handle(&P::renderbuffer))
        .property("texture", handle(&P::texture))
        .field("fullScreenShader", &P::fullScreenShader)
        .property("buffer", handle(&P::buffer))
        .property("renderTo", handle(&P::renderTo))
        .property("defaultFramebuffer", handle(&P::defaultFramebuffer))
        .field("time", &P::time)
        .field("timeScale", &P::timeScale)
        .field("vertexSlot", &P::vertexSlot)
        .field("texCoordSlot", &P::texCoordSlot)
        .field("imageUniform", &P::imageUniform)
        .field("resolutionUniform", &P::resolutionUniform)
        .field("resolutionUsUniform", &P::resolutionUsUniform)
        .field("timeUniform", &P::timeUniform)
        .property("uniforms",
                  [](P& p) {
                      // A snapshot made at each read: changing it leaves the pass's uniforms as
                      // they are, so scripts have to use setUniform.
                      auto m = std::make_shared<rt::StringMap>();
                      for (const auto& [name, u] : p.uniforms)
                          m->set(name, rt::AnonObject::make({{"id", u->id}, {"value", u->value}}));
                      return rt::Dynamic(m);
                  })
        .property("render", [](P&) { return rt::Dynamic(); },
                  [](P& p, const rt::Dynamic& v) {
                      // A function value from a script replaces the step; null restores the pass's own.
                      rt::Function f = v.function();
                      if (!f) {
                          // Has to be an OwnStep again: canStepInFrame tests for that type, and a
                          // lambda calling renderStep would keep the chain on GL.
                          p.render = OwnStep{&p};
                          return;
                      }
                      p.render = [f](const platform::geom::Rectangle& r) {
                          f.call({rt::AnonObject::make({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}})});
                      };
                  })
        .method("setUniform", &P::setUniform)
        .method("getUniform", &P::getUniform)
        .rawMethod("tweenUniform",
                   [](P& p, const rt::Args& a) {
                       // Arguments left out read as null, which gives a duration of 1; the easing
                       // stays null unless the fourth argument is a string.
                       auto arg = [&a](std::size_t i) { return i < a.size() ? a[i] : rt::Dynamic(); };
                       p.tweenUniform(arg(0).toText(), arg(1).toNumber(), arg(2).isNull() ? 1 : arg(2).toNumber(),
                                      arg(3).isString() ? platform::tween::Easing::byName(arg(3).stringValue()) : nullptr);
                       return rt::Dynamic();
                   })
        .method("set_to", &P::set_to)
        .method("enable", &P::enable)
        .method("rebuild", &P::rebuild)
        .method("createRenderbuffer", &P::createRenderbuffer)
        .method("createTexture", &P::createTexture)
        .method("capture", &P::capture)
        .staticField("vertexShader", &P::vertexShader)
        .staticProperty("vertices", [] { return rt::Dynamic(P::get_vertices()); })
        .staticMethod("get_vertices", &P::get_vertices);
}

}  // namespace com::brevant::graphics::shaders
