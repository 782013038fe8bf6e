#pragma once

#include <memory>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"
#include "runtime/Reflect.h"

// Post-processing through EGL as the window runs it: a stage holding a
// picture with the engine's shader layer over it.
class ShaderStage {
public:
    // False, with nothing set up, where no OpenGL context can be made.
    bool open(int width, int height, const std::shared_ptr<platform::display::DisplayObject>& picture) {
        using com::brevant::Engine;
        Engine::resetStatics();
        com::brevant::graphics::registerGraphicsClasses();
        if (!platform::gl::GlSurface::shared()) return false;
        Engine::SCALE = 1;
        Engine::screenScaleX = Engine::screenScaleY = 1;
        Engine::elapsedTime = 0;
        stage = platform::display::Stage::create(width, height);
        Engine::stage = stage;
        Engine::engine = std::make_shared<Engine>();
        Engine::engine->shaderLayer = std::make_shared<platform::display::Sprite>();
        stage->addChild(picture);
        stage->addChild(Engine::engine->shaderLayer);
        return true;
    }
    void close() {
        using com::brevant::Engine;
        if (Engine::engine) Engine::engine->clearShaders();
        Engine::resetStatics();
    }
    // One frame: the engine's capture at the end of its drawing, then the stage render.
    std::shared_ptr<platform::media::BitmapData> frame() const {
        auto& e = *com::brevant::Engine::engine;
        if (e.shaders && e.shaders->length() > 0) rt::callMethod(e.shaders->get(0).object(), "capture", {});
        auto f = platform::media::BitmapData::create(stage->stageWidth, stage->stageHeight, false, 0xFF000000u);
        stage->render(*f);
        return f;
    }

    std::shared_ptr<platform::display::Stage> stage;
};
