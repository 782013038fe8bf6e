// Frame rendering of a play scene in software: three full-screen tile layers
// and 200 rotated, half-transparent sprites on a 1024x704 stage. The same
// scene drawn by SDL2's own software renderer runs beside ours, for scale.
// A second scene, where the turned sprites dominate: three opaque tile
// layers under 200 blended sprites that turn every frame, at nearest and at
// smooth sampling, with the time per pixel the sprites cover.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/Tilesheet.h"
#include "platform/media/BitmapData.h"

using namespace platform;
using namespace platform::display;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 704;
constexpr int kTile = 32;

uint32_t hash(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352d;
    v ^= v >> 15;
    v *= 0x846ca68b;
    return v ^ (v >> 16);
}

// An 8x8 grid of 32x32 tiles. Opaque sheets fill every pixel; the others
// leave a quarter of each tile transparent and soften one edge, as scenery does.
std::shared_ptr<media::BitmapData> makeSheetImage(bool opaque, uint32_t seed) {
    auto image = media::BitmapData::create(8 * kTile, 8 * kTile, true, 0);
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            uint32_t rgb = hash(seed + (x / kTile) * 131 + (y / kTile) * 7919) & 0xFFFFFF;
            uint32_t a = 0xFF;
            int lx = x % kTile, ly = y % kTile;
            if (!opaque && lx < kTile / 2 && ly < kTile / 2) a = 0;
            if (!opaque && ly == kTile - 1) a = 0x80;
            image->setPixel32(x, y, (a << 24) | rgb);
        }
    }
    return image;
}

std::shared_ptr<Tilesheet> makeSheet(bool opaque, uint32_t seed) {
    auto image = makeSheetImage(opaque, seed);
    auto sheet = std::make_shared<Tilesheet>(image);
    for (int i = 0; i < 64; ++i) sheet->addTileRect(geom::Rectangle((i % 8) * kTile, (i / 8) * kTile, kTile, kTile));
    return sheet;
}

int tileAt(uint32_t seed, int row, int col) { return static_cast<int>(hash(seed + row * 64 + col) % 64); }

// One drawTiles call per cell, as the engine's tile layers draw.
std::shared_ptr<Sprite> makeLayer(const std::shared_ptr<Tilesheet>& sheet, uint32_t seed) {
    auto layer = std::make_shared<Sprite>();
    std::vector<double> cell(3);
    for (int row = 0; row < kHeight / kTile; ++row) {
        for (int col = 0; col < kWidth / kTile; ++col) {
            cell[0] = col * kTile;
            cell[1] = row * kTile;
            cell[2] = tileAt(seed, row, col);
            layer->graphics()->drawTiles(sheet, cell, true, 0);
        }
    }
    return layer;
}

int spriteX(int i) { return static_cast<int>(hash(i * 3) % kWidth); }
int spriteY(int i) { return static_cast<int>(hash(i * 3 + 1) % kHeight); }
int spriteAngle(int i) { return static_cast<int>(hash(i * 3 + 2) % 360); }

// A 64x64 disc of noise on a transparent square.
std::shared_ptr<media::BitmapData> makeBallImage() {
    auto image = media::BitmapData::create(64, 64, true, 0);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            int dx = x - 32, dy = y - 32;
            if (dx * dx + dy * dy < 30 * 30) image->setPixel32(x, y, 0xFF000000u | (hash(x * 64 + y) & 0xFFFFFF));
        }
    }
    return image;
}

// parts: 1 = the tile layers, 2 = the sprites, 3 = both.
std::shared_ptr<Stage> makeScene(int parts) {
    auto stage = Stage::create(kWidth, kHeight);
    stage->color = 0;
    auto actors = std::make_shared<Sprite>();
    if (parts & 1) {
        stage->addChild(makeLayer(makeSheet(true, 1), 10));
        stage->addChild(makeLayer(makeSheet(false, 2), 20));
    }
    if (parts & 2) stage->addChild(actors);
    if (parts & 1) stage->addChild(makeLayer(makeSheet(false, 3), 30));

    auto sheet = std::make_shared<Tilesheet>(makeBallImage());
    sheet->addTileRect(geom::Rectangle(0, 0, 64, 64));
    for (int i = 0; i < 200; ++i) {
        // A sheet animation: one tinted tile centred on its parent, the actor.
        auto actor = std::make_shared<Sprite>();
        auto anim = std::make_shared<Sprite>();
        anim->x = anim->y = -32;
        anim->graphics()->drawTiles(sheet, {0, 0, 0, 1, 1, 1}, true, Tilesheet::TILE_RGB);
        actor->addChild(anim);
        actor->x = spriteX(i);
        actor->y = spriteY(i);
        actor->rotation = spriteAngle(i);
        actor->alpha = 0.6;
        actors->addChild(actor);
    }
    return stage;
}

void BM_RenderScene(benchmark::State& state) {
    auto stage = makeScene(static_cast<int>(state.range(0)));
    media::BitmapData frame(kWidth, kHeight, true, 0);
    for (auto _ : state) {
        stage->render(frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The full scene first; the parts alone show where the frame time goes.
BENCHMARK(BM_RenderScene)->Arg(3)->Arg(1)->Arg(2)->ArgName("parts")->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene through SDL2's software renderer into a surface of the
// frame's format: a copy per tile cell, a rotated copy per sprite with the
// sprite's alpha, bilinear where ours smooths (or nearest, SDL's faster
// case). The opaque layer is copied without blending, which SDL cannot know
// for itself but is granted here.
// An SDL texture holding the picture, blended and sampled as asked.
SDL_Texture* sdlTexture(SDL_Renderer* renderer, const media::BitmapData& image, SDL_BlendMode mode, bool smooth) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, image.width(),
                                       image.height());
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, image.data(), image.width() * 4);
    SDL_SetTextureBlendMode(t, mode);
    SDL_SetTextureScaleMode(t, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return t;
}

class SdlScene {
public:
    SdlScene(int parts, bool smooth) : parts_(parts), smooth_(smooth) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) return;
        sheets_[0] = texture(*makeSheetImage(true, 1), SDL_BLENDMODE_NONE);
        sheets_[1] = texture(*makeSheetImage(false, 2), SDL_BLENDMODE_BLEND);
        sheets_[2] = texture(*makeSheetImage(false, 3), SDL_BLENDMODE_BLEND);
        ball_ = texture(*makeBallImage(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(ball_, static_cast<uint8_t>(0.6 * 255 + 0.5));
    }
    ~SdlScene() {
        for (SDL_Texture* t : {sheets_[0], sheets_[1], sheets_[2], ball_})
            if (t) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SdlScene(const SdlScene&) = delete;
    SdlScene& operator=(const SdlScene&) = delete;

    bool ready() const { return renderer_ && sheets_[0] && sheets_[1] && sheets_[2] && ball_; }
    const void* pixels() const { return surface_->pixels; }

    void render() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (parts_ & 1) {
            layer(sheets_[0], 10);
            layer(sheets_[1], 20);
        }
        if (parts_ & 2) {
            for (int i = 0; i < 200; ++i) {
                SDL_Rect to{spriteX(i) - 32, spriteY(i) - 32, 64, 64};
                SDL_Point centre{32, 32};
                SDL_RenderCopyEx(renderer_, ball_, nullptr, &to, spriteAngle(i), &centre, SDL_FLIP_NONE);
            }
        }
        if (parts_ & 1) layer(sheets_[2], 30);
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Texture* texture(const media::BitmapData& image, SDL_BlendMode mode) {
        return sdlTexture(renderer_, image, mode, smooth_);
    }

    void layer(SDL_Texture* sheet, uint32_t seed) {
        for (int row = 0; row < kHeight / kTile; ++row) {
            for (int col = 0; col < kWidth / kTile; ++col) {
                int tile = tileAt(seed, row, col);
                SDL_Rect from{(tile % 8) * kTile, (tile / 8) * kTile, kTile, kTile};
                SDL_Rect to{col * kTile, row * kTile, kTile, kTile};
                SDL_RenderCopy(renderer_, sheet, &from, &to);
            }
        }
    }

    int parts_;
    bool smooth_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* sheets_[3] = {};
    SDL_Texture* ball_ = nullptr;
};

void BM_RenderSceneSdl2(benchmark::State& state) {
    SdlScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    if (!scene.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    for (auto _ : state) {
        scene.render();
        benchmark::DoNotOptimize(scene.pixels());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderSceneSdl2)
    ->ArgsProduct({{3, 1, 2}, {1, 0}})
    ->ArgNames({"parts", "smooth"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The turning scene. Sprites stay wholly on the stage, so together they
// cover 200 * 64 * 64 pixels a frame.
constexpr int kTurning = 200;
constexpr double kCovered = kTurning * 64.0 * 64.0;
int turningX(int i) { return 32 + static_cast<int>(hash(i * 5 + 1) % (kWidth - 64)); }
int turningY(int i) { return 32 + static_cast<int>(hash(i * 5 + 2) % (kHeight - 64)); }
// Degrees at frame f: each sprite starts somewhere and turns at its own pace.
double turningAngle(int i, int64_t f) {
    return static_cast<double>((hash(i * 5 + 3) % 360) + f * (1 + static_cast<int64_t>(hash(i * 5 + 4) % 7)));
}

// parts: 1 = the opaque layers, 2 = the sprites, 3 = both.
class TurningScene {
public:
    TurningScene(int parts, bool smooth) : stage_(Stage::create(kWidth, kHeight)), frame_(kWidth, kHeight, true, 0) {
        stage_->color = 0;
        if (parts & 1) {
            for (uint32_t seed : {4u, 5u, 6u}) stage_->addChild(makeLayer(makeSheet(true, seed), seed * 10));
        }
        if (parts & 2) {
            auto sheet = std::make_shared<Tilesheet>(makeBallImage());
            sheet->addTileRect(geom::Rectangle(0, 0, 64, 64));
            for (int i = 0; i < kTurning; ++i) {
                auto actor = std::make_shared<Sprite>();
                actor->graphics()->drawTiles(sheet, {-32, -32, 0}, smooth, 0);
                actor->x = turningX(i);
                actor->y = turningY(i);
                stage_->addChild(actor);
                actors_.push_back(actor);
            }
        }
    }

    const void* pixels() const { return frame_.data(); }

    void render(int64_t f) {
        for (int i = 0; i < static_cast<int>(actors_.size()); ++i) actors_[i]->rotation = turningAngle(i, f);
        stage_->render(frame_);
    }

private:
    std::shared_ptr<Stage> stage_;
    media::BitmapData frame_;
    std::vector<std::shared_ptr<Sprite>> actors_;
};

// The same through SDL2's software renderer: a copy per tile cell without
// blending, a turned, blended copy per sprite.
class SdlTurningScene {
public:
    SdlTurningScene(int parts, bool smooth) : parts_(parts), smooth_(smooth) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) return;
        for (int k = 0; k < 3; ++k) sheets_[k] = texture(*makeSheetImage(true, 4 + k), SDL_BLENDMODE_NONE);
        ball_ = texture(*makeBallImage(), SDL_BLENDMODE_BLEND);
    }
    ~SdlTurningScene() {
        for (SDL_Texture* t : {sheets_[0], sheets_[1], sheets_[2], ball_})
            if (t) SDL_DestroyTexture(t);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    SdlTurningScene(const SdlTurningScene&) = delete;
    SdlTurningScene& operator=(const SdlTurningScene&) = delete;

    bool ready() const { return renderer_ && sheets_[0] && sheets_[1] && sheets_[2] && ball_; }
    const void* pixels() const { return surface_->pixels; }

    void render(int64_t f) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (parts_ & 1) {
            for (int k = 0; k < 3; ++k) {
                for (int row = 0; row < kHeight / kTile; ++row) {
                    for (int col = 0; col < kWidth / kTile; ++col) {
                        int tile = tileAt(40 + 10 * k, row, col);
                        SDL_Rect from{(tile % 8) * kTile, (tile / 8) * kTile, kTile, kTile};
                        SDL_Rect to{col * kTile, row * kTile, kTile, kTile};
                        SDL_RenderCopy(renderer_, sheets_[k], &from, &to);
                    }
                }
            }
        }
        if (parts_ & 2) {
            for (int i = 0; i < kTurning; ++i) {
                SDL_Rect to{turningX(i) - 32, turningY(i) - 32, 64, 64};
                SDL_Point centre{32, 32};
                SDL_RenderCopyEx(renderer_, ball_, nullptr, &to, turningAngle(i, f), &centre, SDL_FLIP_NONE);
            }
        }
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Texture* texture(const media::BitmapData& image, SDL_BlendMode mode) {
        return sdlTexture(renderer_, image, mode, smooth_);
    }

    int parts_;
    bool smooth_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* sheets_[3] = {};
    SDL_Texture* ball_ = nullptr;
};

void setTurningCounters(benchmark::State& state, bool sprites) {
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Whole-frame time over the sprites' pixels: with the layers off, the
    // sprites' cost per pixel (shown as a time).
    if (sprites) {
        state.counters["per_px"] = benchmark::Counter(kCovered * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

void BM_TurningScene(benchmark::State& state) {
    int parts = static_cast<int>(state.range(0));
    TurningScene scene(parts, state.range(1) != 0);
    int64_t f = 0;
    for (auto _ : state) {
        scene.render(f++);
        benchmark::DoNotOptimize(scene.pixels());
    }
    setTurningCounters(state, parts == 2);
}
BENCHMARK(BM_TurningScene)
    ->ArgsProduct({{3, 2, 1}, {0, 1}})
    ->ArgNames({"parts", "smooth"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_TurningSceneSdl2(benchmark::State& state) {
    int parts = static_cast<int>(state.range(0));
    SdlTurningScene scene(parts, state.range(1) != 0);
    if (!scene.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    int64_t f = 0;
    for (auto _ : state) {
        scene.render(f++);
        benchmark::DoNotOptimize(scene.pixels());
    }
    setTurningCounters(state, parts == 2);
}
BENCHMARK(BM_TurningSceneSdl2)
    ->ArgsProduct({{3, 2, 1}, {0, 1}})
    ->ArgNames({"parts", "smooth"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// This thread's processor time in seconds: time spent waiting for a busy
// machine's cores is not counted against either renderer.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Both renderers in turn, eight frames each, so that a busy machine slows
// both alike while each keeps its own data warm as it would running alone:
// "x_sdl2" is how many times faster ours is.
template <class Ours, class Theirs>
void interleave(benchmark::State& state, Ours& ours, Theirs& theirs) {
    constexpr int kRun = 8;
    double oursTime = 0, theirsTime = 0;
    int64_t f = 0;
    for (auto _ : state) {
        double t0 = threadSeconds();
        for (int k = 0; k < kRun; ++k) {
            ours.render(f + k);
            benchmark::DoNotOptimize(ours.pixels());
        }
        double t1 = threadSeconds();
        for (int k = 0; k < kRun; ++k) {
            theirs.render(f + k);
            benchmark::DoNotOptimize(theirs.pixels());
        }
        double t2 = threadSeconds();
        oursTime += t1 - t0;
        theirsTime += t2 - t1;
        f += kRun;
    }
    double n = static_cast<double>(std::max<int64_t>(f, 1));
    state.counters["ours_ms"] = oursTime * 1e3 / n;
    state.counters["sdl2_ms"] = theirsTime * 1e3 / n;
    state.counters["x_sdl2"] = theirsTime / std::max(oursTime, 1e-12);
}

// The whole turning scene, ours and SDL2's at the same sampling.
void BM_TurningSceneVsSdl2(benchmark::State& state) {
    bool smooth = state.range(0) != 0;
    TurningScene ours(3, smooth);
    SdlTurningScene theirs(3, smooth);
    if (!theirs.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    interleave(state, ours, theirs);
}
BENCHMARK(BM_TurningSceneVsSdl2)->Arg(0)->Arg(1)->ArgName("smooth")->Unit(benchmark::kMillisecond)->UseRealTime();

// The first scene whole, ours as the engine draws it (smoothed), SDL2's at
// nearest and at linear sampling.
struct PlayScene {
    std::shared_ptr<Stage> stage = makeScene(3);
    media::BitmapData frame{kWidth, kHeight, true, 0};
    void render(int64_t) { stage->render(frame); }
    const void* pixels() const { return frame.data(); }
};
struct SdlPlayScene {
    explicit SdlPlayScene(bool smooth) : scene(3, smooth) {}
    SdlScene scene;
    void render(int64_t) { scene.render(); }
    const void* pixels() const { return scene.pixels(); }
};
void BM_RenderSceneVsSdl2(benchmark::State& state) {
    PlayScene ours;
    SdlPlayScene theirs(state.range(0) != 0);
    if (!theirs.scene.ready()) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    interleave(state, ours, theirs);
}
BENCHMARK(BM_RenderSceneVsSdl2)->Arg(0)->Arg(1)->ArgName("sdl2_smooth")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
