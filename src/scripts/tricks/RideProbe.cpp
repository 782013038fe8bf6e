/*
 * Follows the skater frame by frame and traces what happens to him. A stage listener calls look
 * once a frame; it finds the skater, lets watchPlayer and watchSounds compare his state with what
 * was last seen and trace the differences, then has traceState write the full state line. The last
 * seen values live in one Probe that the listener owns, and they start afresh whenever a new
 * skater is picked up. The probe only reads from the game, by behaviour and attribute name.
 */
#include "scripts/tricks/RideProbe.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundChannel.h"
#include "platform/system/System.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "scripts/AttributeRefs.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {

using com::brevant::Engine;
using com::brevant::behavior::Script;
using com::brevant::models::Actor;

// The skater's channels: music, rolling, steering, push and catch, effects, grind, bail.
constexpr int RIDE_FIRST_CHANNEL = 1, LAST_CHANNEL = 8;

// What was last reported, so that only changes are traced. The weak references keep neither the
// skater nor a sound alive after the game lets go of them. The starting values matter: grounded is
// true so a skater who starts on the ground traces no landing, and cell -1 -1 makes his first cell
// on the map count as a change.
struct Seen {
    std::weak_ptr<Actor> player;
    std::string trick, board, grindKey, maskText;
    bool caught = false, bailing = false, grounded = true, grinding = false;
    int col = -1, row = -1;
    // One slot more than the last channel, so the channel number is the index; slot 0 stays
    // unused.
    std::weak_ptr<platform::media::SoundChannel> playback[LAST_CHANNEL + 1];
};

// The frame count stands outside Seen because it must run on when a new skater resets the rest.
struct Probe {
    long frame = 0;
    Seen seen;
};

void say(const Probe& p, const std::string& what) { rt::traceHere("Ride probe: frame " + std::to_string(p.frame) + ": " + what); }

// The skater and his shadow: the first live actor of their types.
constexpr int PLAYER_TYPE = 0, SHADOW_TYPE = 36;

// Skips recycled actors even if they still count as alive. A missing list skips the loop and gives
// null, the same answer as a list with no fitting actor.
std::shared_ptr<Actor> firstLive(int type) {
    auto list = Script::getActorsOfType(Script::getActorType(type)).array();
    for (int i = 0; list && i < list->length(); ++i) {
        auto a = list->get(i).objectAs<Actor>();
        if (a && a->isAlive() && !a->recycled) return a;
    }
    return nullptr;
}

std::shared_ptr<Actor> findPlayer() { return firstLive(PLAYER_TYPE); }

// Changes are found by comparing playback objects, not clips, so the same clip started again with
// a new playback object is reported again.
void watchSounds(Probe& p) {
    auto channels = Engine::engine ? Engine::engine->channels : nullptr;
    for (int c = RIDE_FIRST_CHANNEL; channels && c <= LAST_CHANNEL && c < channels->length(); ++c) {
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
        // Clips with a positive ID are shown by number, others by name.
        std::string name = !clip ? "nothing" : clip->ID > 0 ? std::to_string(clip->ID) : clip->name;
        say(p, "channel " + std::to_string(c) + (channel->looping ? " loops " : " plays ") + name);
    }
}

void watchPlayer(Probe& p, Actor& a) {
    Seen& s = p.seen;
    auto txt = [&](const char* b, const char* n) { return a.getValue(b, n).toText(); };
    auto on = [&](const char* b, const char* n) { return a.getValue(b, n).toFlag(); };

    // Cells are 32 units wide. Rounding down before the conversion keeps positions left of or
    // above the map apart from cell 0: x = 100 gives 3.125 and cell 3, while x = -5 gives -0.16
    // and cell -1, where plain truncation would give 0.
    int col = rt::intPart(std::floor(a.getX(false) / 32)), row = rt::intPart(std::floor(a.getY(false) / 32));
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
    // The joined text always holds two blanks, so it differs from the cleared one even when all
    // three parts are empty. Clearing it while the board is hidden makes the next showing trace a
    // line, even with the same texts as before.
    if (on("ANIM", "_DISPLAYBOARD")) {
        std::string board = txt("TRICKS", "_TextFlipRotation") + " " + txt("TRICKS", "_TextDirection") + " " +
                            txt("TRICKS", "_TextFlipAngle");
        if (board != s.board) say(p, "board " + board);
        s.board = board;
    } else {
        s.board.clear();
    }
    // Only the change from false to true is traced; storing the false again arms it for the next
    // catch. The bail below works the same way.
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
    // One line when a grind starts and one more for each new key during it. The key is stored
    // outside grinds too, but a change there traces nothing.
    if (grinding && (!s.grinding || key != s.grindKey)) say(p, "grind " + txt("GRIND", "_TRICKGrind") + " " + key);
    if (!grinding && s.grinding) say(p, on("GRIND", "_GrindFALL") ? "grind ends: dropped off" : "grind ends");
    s.grinding = grinding;
    s.grindKey = key;
    // While a change of mask waits its step, the old pictures stay under the new rideNumber.
    std::string mask;
    if (on("NEWMASK", "_IMGisATTACH")) {
        mask = txt("NEWMASK", "_MASKNUMBER");
        // With mask "5" last seen, a "-1" is read as "5" and no line appears; once the mask is
        // detached the text stays empty and the release is traced.
        if (mask == "-1" && !s.maskText.empty()) mask = s.maskText;
    }
    if (mask != s.maskText) say(p, mask.empty() ? "mask released" : "mask " + mask + " over the skater");
    s.maskText = mask;
}

// Two decimals, so 3.14159 becomes "3.14". A longer number than the buffer holds is cut off, not
// written past its end.
std::string rideNumber(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// Texts go into one word each: empty as "-", blanks as "_".
std::string word(std::string s) {
    // Keeps the state line splittable at blanks: every name=value pair stays one word, and an
    // empty text still has a value.
    if (s.empty()) return "-";
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// The state names the trace shows, each with its behaviour and attribute.
struct Field {
    const char* name;
    const char* behavior;
    const char* attribute;
    enum Kind { NUMBER, FLAG, TEXT } kind;
};
// The order here is the order in the state line. A new entry needs no other code, but its name
// must hold no blank.
constexpr Field FIELDS[] = {
    {"height", "PHYSIC", "_HEIGHT", Field::NUMBER},      {"ground", "GROUND", "_GROUND", Field::NUMBER},
    {"speed", "SPEED", "_SPEED", Field::NUMBER},         {"dir", "TURN", "_DIRECTION", Field::NUMBER},
    {"fakie", "TURN", "_isFAKIE", Field::FLAG},          {"grounded", "PHYSIC", "_isGrounded", Field::FLAG},
    {"jump", "PHYSIC", "_jump", Field::FLAG},            {"hang", "PHYSIC", "_hang", Field::FLAG},
    {"fall", "PHYSIC", "_fall", Field::FLAG},            {"land", "PHYSIC", "_LANDtext", Field::TEXT},
    {"bail", "PHYSIC", "_isBAILING", Field::FLAG},       {"bailend", "PHYSIC", "_BAILEND", Field::FLAG},
    {"cause", "PHYSIC", "_txtBAILType", Field::TEXT},    {"ghost", "INPUT", "_GHOST", Field::FLAG},
    {"ramp", "GROUND", "_TransTYPE", Field::TEXT},       {"tile", "GROUND", "_CurrentTileSET", Field::NUMBER},
    {"key", "ANIM", "_CurrentACTOR", Field::TEXT},       {"facing", "ANIM", "_DIRECTIONDISPLAY", Field::NUMBER},
    {"posx", "ANIM", "_POSX", Field::NUMBER},            {"posy", "ANIM", "_POSY", Field::NUMBER},
    {"manual", "PHYSIC", "_MANUAL", Field::FLAG},        {"run", "TIMER", "_TIMERisON", Field::FLAG},
    {"timer", "TIMER", "_TrickTimer", Field::NUMBER},    {"challenge", "TIMER", "_RandomChallenge", Field::NUMBER},
    {"move", "TIMER", "_ChallengeSTATE", Field::TEXT},   {"count", "TIMER", "_ChallengeCOUNTER", Field::NUMBER},
    {"choice", "INPUT", "_TrickSTATE", Field::TEXT},     {"memory", "INPUT", "_MEMORY", Field::FLAG},
    {"switch", "TURN", "_SWITCHSTANCE", Field::FLAG},    {"nollie", "TURN", "_NOLLIE", Field::FLAG},
};

// One line of the skater's states as this frame shows them, for checks that follow a ride frame by frame.
void traceState(const Probe& p, Actor& player) {
    // Written every frame, changed or not, unlike the lines from say.
    std::string line = "Ride state: frame=" + std::to_string(p.frame);
    line += " x=" + rideNumber(player.getX(false)) + " y=" + rideNumber(player.getY(false));
    for (const Field& f : FIELDS) {
        rt::Dynamic v = player.getValue(f.behavior, f.attribute);
        // The kind picks the conversion: two decimals, 1 or 0, or a single word.
        std::string shown = f.kind == Field::NUMBER ? rideNumber(v.toNumber())
                            : f.kind == Field::FLAG ? (v.toFlag() ? "1" : "0")
                                                    : word(v.toText());
        line += std::string(" ") + f.name + "=" + shown;
    }
    // Where the skater's picture lies in the frame that is shown.
    const AttributeRef& frame = attr::anim::InstImgAnimFrame;
    auto picture = player.getValue(frame.behavior, frame.field).objectAs<platform::display::DisplayObject>();
    auto stage = Engine::stage;
    if (picture && stage && picture->parent()) {
        // Measured in the stage's coordinates, so the moves and scales of the picture's parents
        // are included. The four numbers are left, top, right and bottom; a picture without a
        // parent has no place on the stage and shows "-".
        auto box = picture->getBounds(stage.get());
        line += " screen=" + rideNumber(box.x) + "," + rideNumber(box.y) + "," + rideNumber(box.x + box.width) + "," +
                rideNumber(box.y + box.height);
    } else {
        line += " screen=-";
    }
    auto shadow = firstLive(SHADOW_TYPE);
    line += std::string(" shadow=") + (shadow && shadow->drawsImage() ? "1" : "0");
    rt::traceHere(line);
}

// Counts the frame even when there is no skater, so the numbers match the frames handled since
// attaching. The order below puts a frame's changes ahead of its state line.
void look(Probe& p) {
    ++p.frame;
    auto player = p.seen.player.lock();
    if (!player || !player->isAlive()) {
        // A new play scene makes a new skater.
        player = findPlayer();
        if (!player) return;
        // Drops all the old skater's values at once, so the new one is compared with the starting
        // values and sounds already playing are reported again.
        p.seen = Seen();
        p.seen.player = player;
    }
    watchPlayer(p, *player);
    watchSounds(p);
    traceState(p, *player);
}

}  // namespace

// May be called repeatedly: a call before the stage exists leaves the flag unset, so a later one
// can still attach. Once attached, further calls do nothing; a second listener would trace
// everything twice.
void RideProbe::attachIfAsked() {
    static bool attached = false;
    auto stage = Engine::stage;
    if (attached || !stage || !platform::system::System::hasArg(ARGUMENT)) return;
    attached = true;
    // The listener's copy of this pointer keeps the probe alive after this function returns.
    auto probe = std::make_shared<Probe>();
    // After the engine's own frame handler, so it sees what this frame's steps did.
    stage->addEventListener(platform::events::Event::ENTER_FRAME,
                            platform::events::makeListener([probe](platform::events::Event&) { look(*probe); }), false,
                            -1);
}

}  // namespace scripts
