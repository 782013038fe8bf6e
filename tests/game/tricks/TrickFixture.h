#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/movement/RiderFixture.h"

// The player actor with the trick and grind behaviours running on top of the
// real movement and input behaviours. held() makes those others hold values
// the test writes into them without stepping (their init never runs, so they
// register no per-step listener), while their events still answer; ride()
// runs them all.
class TrickFixture : public RiderFixture {
protected:
    void SetUp() override {
        RiderFixture::SetUp();
        // Distinct tuning per set: element B + i holds B + i, so a set is known by its values.
        for (int b = 60; b <= 140; b += 10)
            for (int i = 0; i < 8; ++i) settings->set(b + i, b + i);
        settings->set(50, 1);
        settings->set(51, 2);
    }

    // Everything the trick and grind behaviours read, standing still; only `live` step.
    void held(double x, double y, std::vector<std::string> live = {"GRIND", "TRICKS"}) {
        std::vector<std::string> all = {"INPUT", "SPEED", "GROUND", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"};
        build(x, y, all, live);
        // The held ones answer events from now on, though they never step.
        for (const rt::Dynamic& v : player->behaviors->behaviors->items())
            v.objectAs<Behavior>()->enabled = true;
        set("PHYSIC", "_TransTYPE", "none");
        set("PHYSIC", "_LANDtext", "none");
        set("INPUT", "_TrickSTATE", "none");
        set("INPUT", "_RotationSTATE", "none");
        set("INPUT", "_FlipSpeedSTATE", "none");
        set("INPUT", "_BUMPERState", 1);
        set("RAIL", "_RAILSIDE", "none");
        set("TRICKS", "_CURRENTTrick", "none");
        set("GRIND", "_txtSetupGRIND", "fl");
    }

    // The whole player, every behaviour stepping, in the game data's order.
    void ride(double x, double y) {
        std::vector<std::string> all = {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND", "TRICKS", "RAIL", "TURN"};
        build(x, y, all, all);
    }

    static std::string classFor(const std::string& name) {
        if (name == "TRICKS") return "scripts.Design_61_61_TRICKS";
        if (name == "GRIND") return "scripts.Design_57_57_GRIND";
        if (name == "NAMED") return "scripts.Design_67_67_NAMED";
        return classOf(name);
    }

    // Values written into a behaviour, each a (behaviour, attribute, value).
    struct Write {
        const char* behavior;
        const char* attribute;
        rt::Dynamic value;
    };
    void apply(std::initializer_list<Write> writes) {
        for (const Write& w : writes) set(w.behavior, w.attribute, w.value);
    }

private:
    void build(double x, double y, const std::vector<std::string>& names, const std::vector<std::string>& live) {
        player = actor(1, 0, x, y, 0, 0);
        player->physicsMode = 1;
        player->ignoreGravity = true;
        rt::Dynamic owner{rt::Ref<rt::Object>(player)};
        int id = 0;
        for (const std::string& n : names) {
            bool runs = false;
            for (const std::string& l : live) runs = runs || l == n;
            // A behaviour made disabled is created without its init.
            auto b = std::make_shared<Behavior>(owner, engine, ++id, n, classFor(n), runs, false,
                                                rt::StringMap::make(), "actor", false);
            player->behaviors->add(b);
        }
        ::testing::internal::CaptureStdout();
        player->initScripts();
        traces += ::testing::internal::GetCapturedStdout();
    }
};
