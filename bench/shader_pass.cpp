// One full-screen post-processing pass at the game's size. On a software
// OpenGL driver (Mesa's here) the effects with a frame step compute their
// picture on the frame's words; the ...ThroughGl runs force the trip through
// the driver: the frame goes into the pass, its program runs over every
// pixel and the result comes back into the frame. Goals: 4 ms per frame for
// the greyscale effect, 8 ms for the blur.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "com/brevant/Engine.h"
#include "com/brevant/graphics/GraphicsClasses.h"
#include "com/brevant/graphics/shaders/BasicShader.h"
#include "com/brevant/graphics/shaders/BlurShader.h"
#include "com/brevant/graphics/shaders/GrayscaleShader.h"
#include "com/brevant/graphics/shaders/PostProcess.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gl/GlSurface.h"
#include "platform/media/BitmapData.h"
#include "runtime/Reflect.h"

using com::brevant::Engine;
using namespace com::brevant::graphics::shaders;

namespace {

constexpr int W = 1024;
constexpr int H = 704;

template <class Effect>
void runPass(benchmark::State& state, PostProcess::FrameSteps steps = PostProcess::FrameSteps::OnSoftwareDrivers) {
    Engine::resetStatics();
    com::brevant::graphics::registerGraphicsClasses();
    if (!platform::gl::GlSurface::shared()) {
        state.SkipWithError("no OpenGL context can be made");
        return;
    }
    Engine::SCALE = 1;
    Engine::screenScaleX = Engine::screenScaleY = 1;
    auto stage = platform::display::Stage::create(W, H);
    Engine::stage = stage;
    Engine::engine = std::make_shared<Engine>();
    Engine::engine->shaderLayer = std::make_shared<platform::display::Sprite>();
    // A picture with detail everywhere, so nothing is uniform.
    auto picture = platform::media::BitmapData::create(W, H, false, 0xFF000000u);
    uint32_t* p = picture->data();
    for (int i = 0; i < W * H; ++i) p[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 2654435761u >> 8);
    stage->addChild(std::make_shared<platform::display::Bitmap>(picture));
    stage->addChild(Engine::engine->shaderLayer);
    auto effect = std::make_shared<Effect>();
    effect->enable();
    PostProcess::frameSteps = steps;
    auto frame = platform::media::BitmapData::create(W, H, false, 0xFF000000u);
    auto pass = Engine::engine->shaders->get(0).object();
    for (auto _ : state) {
        rt::callMethod(pass, "capture", {});
        stage->render(*frame);
        benchmark::DoNotOptimize(frame->getPixel32(W / 2, H / 2));
    }
    effect->disable();
    PostProcess::frameSteps = PostProcess::FrameSteps::OnSoftwareDrivers;
    Engine::resetStatics();
}

// The whole frame: the software render of a full-screen picture plus the pass.
void BM_GreyscaleFrame(benchmark::State& state) { runPass<GrayscaleShader>(state); }
void BM_BlurFrame(benchmark::State& state) { runPass<BlurShader>(state); }
void BM_GreyscaleFrameThroughGl(benchmark::State& state) {
    runPass<GrayscaleShader>(state, PostProcess::FrameSteps::Never);
}
void BM_BlurFrameThroughGl(benchmark::State& state) { runPass<BlurShader>(state, PostProcess::FrameSteps::Never); }

// The software render alone, to tell the pass's share.
void BM_FrameWithoutPass(benchmark::State& state) {
    auto stage = platform::display::Stage::create(W, H);
    auto picture = platform::media::BitmapData::create(W, H, false, 0xFF000000u);
    uint32_t* p = picture->data();
    for (int i = 0; i < W * H; ++i) p[i] = 0xFF000000u | (static_cast<uint32_t>(i) * 2654435761u >> 8);
    stage->addChild(std::make_shared<platform::display::Bitmap>(picture));
    auto frame = platform::media::BitmapData::create(W, H, false, 0xFF000000u);
    for (auto _ : state) {
        stage->render(*frame);
        benchmark::DoNotOptimize(frame->getPixel32(W / 2, H / 2));
    }
}

}  // namespace

BENCHMARK(BM_GreyscaleFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GreyscaleFrameThroughGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurFrameThroughGl)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWithoutPass)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
