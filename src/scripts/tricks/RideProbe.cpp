#include "scripts/tricks/RideProbe.h"

#include <cmath>
#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/System.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

namespace scripts {

namespace {

using com::brevant::Engine;
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

// The skater's channels: music, rolling, steering, push and catch, effects, grind, bail.
constexpr int FIRST_CHANNEL = 1, LAST_CHANNEL = 8;

struct Seen {
    std::weak_ptr<Actor> player;
    std::string trick, board, grindKey, maskText;
    bool caught = false, bailing = false, grounded = true, grinding = false;
    int col = -1, row = -1;
    std::weak_ptr<platform::media::SoundChannel> playback[LAST_CHANNEL + 1];
};

struct Probe {
    long frame = 0;
    Seen seen;
};

void say(const Probe& p, const std::string& what) { rt::traceHere("Ride probe: frame " + std::to_string(p.frame) + ": " + what); }

std::shared_ptr<Actor> findPlayer() {
    auto list = Script::getActorsOfType(Script::getActorType(0)).array();
    for (int i = 0; list && i < list->length(); ++i) {
        auto a = list->get(i).objectAs<Actor>();
        if (a && a->isAlive() && !a->recycled) return a;
    }
    return nullptr;
}

void watchSounds(Probe& p) {
    auto channels = Engine::engine ? Engine::engine->channels : nullptr;
    for (int c = FIRST_CHANNEL; channels && c <= LAST_CHANNEL && c < channels->length(); ++c) {
        auto channel = channels->get(c).objectAs<com::brevant::models::SoundChannel>();
        if (!channel) continue;
        auto now = channel->currentSound;
        auto& last = p.seen.playback[c];
        auto before = last.lock();
        if (now == before) continue;
        last = now;
        if (!now) {
            if (before) say(p, "channel " + std::to_string(c) + " stops");
            continue;
        }
        auto clip = channel->currentClip;
        std::string name = !clip ? "nothing" : clip->ID > 0 ? std::to_string(clip->ID) : clip->name;
        say(p, "channel " + std::to_string(c) + (channel->looping ? " loops " : " plays ") + name);
    }
}

void watchPlayer(Probe& p, Actor& a) {
    Seen& s = p.seen;
    auto txt = [&](const char* b, const char* n) { return a.getValue(b, n).toText(); };
    auto on = [&](const char* b, const char* n) { return a.getValue(b, n).toFlag(); };

    int col = static_cast<int>(std::floor(a.getX(false) / 32)), row = static_cast<int>(std::floor(a.getY(false) / 32));
    if (col != s.col || row != s.row) {
        s.col = col;
        s.row = row;
        say(p, "cell " + std::to_string(col) + " " + std::to_string(row));
    }
    std::string trick = txt("TRICKS", "_CURRENTTrick");
    if (trick != s.trick) {
        s.trick = trick;
        say(p, "trick " + trick);
    }
    if (on("ANIM", "_DISPLAYBOARD")) {
        std::string board = txt("TRICKS", "_TextFlipRotation") + " " + txt("TRICKS", "_TextDirection") + " " +
                            txt("TRICKS", "_TextFlipAngle");
        if (board != s.board) say(p, "board " + board);
        s.board = board;
    } else {
        s.board.clear();
    }
    bool caught = on("TRICKS", "_TRICKCATCHED");
    if (caught && !s.caught) say(p, "trick caught");
    s.caught = caught;
    bool bailing = on("PHYSIC", "_isBAILING");
    if (bailing && !s.bailing) say(p, "bail " + txt("PHYSIC", "_txtBAILType"));
    s.bailing = bailing;
    bool grounded = on("PHYSIC", "_isGrounded");
    if (grounded != s.grounded) say(p, grounded ? "lands " + txt("PHYSIC", "_LANDtext") : "leaves the ground");
    s.grounded = grounded;
    bool grinding = on("GRIND", "_isGrinding");
    std::string key = txt("GRIND", "_GRINDText");
    if (grinding && (!s.grinding || key != s.grindKey)) say(p, "grind " + txt("GRIND", "_TRICKGrind") + " " + key);
    if (!grinding && s.grinding) say(p, on("GRIND", "_GrindFALL") ? "grind ends: dropped off" : "grind ends");
    s.grinding = grinding;
    s.grindKey = key;
    // While a change of mask waits its step, the old pictures stay under the new number.
    std::string mask;
    if (on("NEWMASK", "_IMGisATTACH")) {
        mask = txt("NEWMASK", "_MASKNUMBER");
        if (mask == "-1" && !s.maskText.empty()) mask = s.maskText;
    }
    if (mask != s.maskText) say(p, mask.empty() ? "mask released" : "mask " + mask + " over the skater");
    s.maskText = mask;
}

void look(Probe& p) {
    ++p.frame;
    auto player = p.seen.player.lock();
    if (!player || !player->isAlive()) {
        // A new play scene makes a new skater.
        player = findPlayer();
        if (!player) return;
        p.seen = Seen();
        p.seen.player = player;
    }
    watchPlayer(p, *player);
    watchSounds(p);
}

}  // namespace

void RideProbe::attachIfAsked() {
    static bool attached = false;
    auto stage = Engine::stage;
    if (attached || !stage || !platform::system::System::hasArg(ARGUMENT)) return;
    attached = true;
    auto probe = std::make_shared<Probe>();
    // After the engine's own frame handler, so it sees what this frame's steps did.
    stage->addEventListener(platform::events::Event::ENTER_FRAME,
                            platform::events::makeListener([probe](platform::events::Event&) { look(*probe); }), false,
                            -1);
}

}  // namespace scripts
