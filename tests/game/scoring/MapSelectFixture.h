#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "com/brevant/Data.h"
#include "com/brevant/Input.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "engine/scenes/HeadlessSample.h"
#include "platform/media/BitmapData.h"
#include "platform/system/SharedObject.h"
#include "runtime/Array.h"
#include "scripts/GameClasses.h"
#include "TestTempDir.h"
#include "scripts/GameAttributes.h"

namespace gameattr = scripts::gameattr;

// The real program on the game's own data, headless in this process, entered
// into the map select with a store folder of its own. The loading scene's
// attributes that the screen and the map load rely on are set as it would.
class MapSelectFixture : public ::testing::Test {
protected:
    using Script = com::brevant::behavior::Script;
    static constexpr int MAP_SELECT = 5;

    void SetUp() override {
        scripts::registerGameClasses();
        // A fresh game model: its record lists are the engine's, changed in place.
        com::brevant::Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        sample = std::make_unique<HeadlessSample>(WG_BINARY_DIR);
        platform::system::SharedObject::setStorageDirectory(storage.string());
        Script::setGameAttribute(gameattr::Scene_Width, 100);
        Script::setGameAttribute(gameattr::Scene_Height, 60);
        Script::setGameAttribute(gameattr::KEYBOARD, true);
    }
    void TearDown() override {
        sample.reset();
        com::brevant::Data::reset();
        com::brevant::models::GameModel::instance = nullptr;
        platform::system::SharedObject::setStorageDirectory("");
    }

    // Enters the map select and lets it settle; the traces of its start are kept.
    bool enter() {
        ::testing::internal::CaptureStdout();
        bool in = sample->switchTo(MAP_SELECT);
        frames(3);
        traces += ::testing::internal::GetCapturedStdout();
        return in;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) sample->frame();
    }
    // A control going down in one frame and up in the next.
    void tap(const char* control) {
        ::testing::internal::CaptureStdout();
        com::brevant::Input::simulateKeyPress(control);
        frames(1);
        com::brevant::Input::simulateKeyRelease(control);
        frames(1);
        traces += ::testing::internal::GetCapturedStdout();
    }
    rt::Dynamic get(const char* attribute) { return Script::getValueForScene("DemoLevel", attribute); }
    void put(const char* attribute, const rt::Dynamic& v) { Script::setValueForScene("DemoLevel", attribute, v); }
    int scene() { return sample->engine && sample->engine->scene ? sample->engine->scene->ID : -1; }
    // Runs frames until the engine is on the scene (and its transition done), at most n.
    bool reaches(int sceneID, int n = 120) {
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < n && !(scene() == sceneID && !Script::isTransitioning()); ++i) sample->frame();
        traces += ::testing::internal::GetCapturedStdout();
        return scene() == sceneID;
    }
    rt::Ref<rt::Array> gameList(const char* name) { return Script::getGameAttribute(name).array(); }
    // Whether the picture an attribute holds is on a layer.
    bool shown(const char* attribute) {
        auto i = get(attribute).objectAs<com::brevant::graphics::BitmapWrapper>();
        return i && i->parent() != nullptr;
    }
    // The size of the image the picture shows ("1x1" for a missing file).
    std::string sizeOf(const char* attribute) {
        auto i = get(attribute).objectAs<com::brevant::graphics::BitmapWrapper>();
        if (!i || !i->img || !i->img->bitmapData) return "none";
        return std::to_string(i->img->bitmapData->width()) + "x" + std::to_string(i->img->bitmapData->height());
    }
    // A list of n copies of v.
    static rt::Ref<rt::Array> filled(int n, const rt::Dynamic& v) {
        auto a = rt::Array::make();
        for (int i = 0; i < n; ++i) a->push(v);
        return a;
    }

    TestTempDir storageTmp{"map-select"};
    std::filesystem::path storage = storageTmp.path();
    std::unique_ptr<HeadlessSample> sample;
    std::string traces;
};
