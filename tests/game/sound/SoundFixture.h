#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Data.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "game/movement/RiderFixture.h"
#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/AssetLibrary.h"
#include "platform/system/Assets.h"
#include "runtime/IntMap.h"
#include "runtime/ValueTraits.h"

// The rider with the engine's 32 sound channels on the null audio device, the
// game's sound resources (1 s of a constant tone each, ids 129 to 202), the
// four music files and a heads-up display. Channels are looked at directly:
// which resource id or music file plays, whether it loops, at what loudness.
class SoundFixture : public RiderFixture {
protected:
    using Mixer = platform::media::Mixer;
    using Channel = com::brevant::models::SoundChannel;
    using Sound = com::brevant::models::Sound;

    // Serves the game description's first check and the music files.
    class Files : public platform::system::AssetLibrary {
    public:
        bool exists(const std::string& id, Kind) const override {
            return id == "assets/data/game.xml" || music(id);
        }
        std::optional<std::string> getText(const std::string& id) override {
            if (id == "assets/data/game.xml") return std::string("<game/>");
            return std::nullopt;
        }
        std::shared_ptr<platform::media::Sound> getSound(const std::string& id) override {
            return music(id) ? tone(3000) : nullptr;
        }
        static bool music(const std::string& id) { return id.rfind("assets/data/sound/", 0) == 0; }
    };

    static std::shared_ptr<platform::media::Sound> tone(double ms) {
        platform::media::SoundData data;
        data.channels = 1;
        data.rate = Mixer::RATE;
        data.samples.assign(static_cast<std::size_t>(ms * Mixer::RATE / 1000), 0.1f);
        return platform::media::Sound::fromData(std::move(data));
    }

    void SetUp() override {
        RiderFixture::SetUp();
        Mixer::reset();
        Channel::masterVolume = 1;
        engine->channels = rt::Array::make();
        for (int i = 0; i < 32; ++i) engine->channels->push(rt::toDynamic(std::make_shared<Channel>(engine, i)));
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        platform::system::Assets::registerLibrary("default", std::make_shared<Files>());
        com::brevant::Data::instance = std::make_shared<com::brevant::Data>();
        com::brevant::Data::instance->resources = rt::IntMap::make();
        for (int id = 129; id <= 202; ++id) {
            // Made streaming so that construction opens no file, then given its tone.
            auto s = std::make_shared<Sound>(id, "sound" + std::to_string(id), true, false, 0, 1, "ogg");
            s->streaming = false;
            s->src = tone(1000);
            com::brevant::Data::instance->resources->set(id, rt::toDynamic(s));
        }
        settings->set(8, 50);   // music volume
        settings->set(16, 80);  // effect volume
    }

    void TearDown() override {
        RiderFixture::TearDown();
        com::brevant::Data::reset();
        platform::system::Assets::clearCache();
        platform::system::Assets::unregisterAll();
        Mixer::reset();
    }

    // The player with SOUND live and the others frozen: a test writes the
    // values they would report.
    void soundOnly(std::vector<std::string> frozen = {"INPUT", "SPEED", "GROUND", "TRANS", "PHYSIC", "GRIND",
                                                      "TRICKS", "RAIL", "TURN", "TIMER"}) {
        std::vector<std::string> all = frozen;
        all.push_back("SOUND");
        // A new play scene starts with an empty display.
        engine->hudLayer = std::make_shared<platform::display::Sprite>();
        makePlayer(900, 500, all);
        for (const std::string& b : frozen) player->disableBehavior(b);
    }

    // Steps with the mixer's clock moving on by the same 10 ms.
    void run(int n = 1) {
        for (int i = 0; i < n; ++i) {
            step();
            Mixer::advanceVirtualClock(10);
            Mixer::deliverCompletions();
        }
    }

    rt::Ref<Channel> channel(int i) { return engine->channels->get(i).objectAs<Channel>(); }
    // The resource id playing on the channel, -1 for a music file, 0 for none.
    int playing(int i) {
        auto c = channel(i);
        if (c->isFree() || !c->currentClip) return 0;
        return c->currentClip->ID;
    }
    std::string music() {
        auto c = channel(1);
        return c->isFree() || !c->currentClip ? std::string() : c->currentClip->name;
    }
    bool looping(int i) { return !channel(i)->isFree() && channel(i)->looping; }
    double volume(int i) { return channel(i)->volume; }
    // The platform playback of the channel: a new one each time a sound starts there.
    const void* playback(int i) { return channel(i)->currentSound.get(); }

    int hudCount() { return engine->hudLayer->numChildren(); }
};
