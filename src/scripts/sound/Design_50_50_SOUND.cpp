/*
 * Plays the skater's sounds and the music. Each onUpdate copies the state of other behaviours into
 * fields, derives a speed tier from it and starts, stops or fades the rolling, turning and
 * grinding loops; the event handlers add single sounds such as push, jump and bail, picked by the
 * same tier. Flags remember which loops and grind sounds have been started, so that an update does
 * not start them again. init has to run first, because it loads the tracks and icons that the skip
 * and hype handlers switch between on the shared music channel.
 */
#include "scripts/sound/Design_50_50_SOUND.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Sound.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/StringMap.h"
#include "scripts/TuningIndex.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;


// Sound resource ids. Tables by speed tier (0-4) or by tier group (low, middle, high).
constexpr int ROLLING[5] = {129, 130, 131, 132, 133};
constexpr int ROLLING_MANUAL[5] = {198, 199, 200, 201, 202};
// Tiers 0 and 1 share one steering sound, and so do tiers 3 and 4.
constexpr int STEERING[5] = {148, 148, 149, 150, 150};
constexpr int PUSH_BY_TIER[5] = {134, 135, 136, 137, 138};
constexpr int GRIND_IN[3] = {151, 152, 153};
constexpr int GRIND_IN_RAIL[3] = {192, 194, 195};
constexpr int GRIND_OUT[3] = {154, 155, 156};
constexpr int GRIND_OUT_RAIL[3] = {193, 196, 197};
constexpr int GRIND_LOOP[3] = {157, 158, 159};
constexpr int GRIND_LOOP_RAIL[3] = {189, 190, 191};
constexpr int SLIDE_LOOP[3] = {160, 161, 162};
constexpr int SLOW_FRONT[3] = {139, 140, 141};
constexpr int SLOW_BACK[3] = {142, 143, 144};
constexpr int SLOW_END[3] = {145, 146, 147};
constexpr int LAND[3] = {163, 164, 165};
constexpr int CATCH[3] = {166, 167, 168};
constexpr int JUMP[3] = {169, 170, 171};
constexpr int BAIL_FAST = 177, BAIL_MED = 175, BAIL_SLOW_1 = 179, BAIL_SLOW_2 = 180, BAIL_STOP = 178;

// The catch sound blocks further catches this long, in milliseconds.
constexpr double CATCH_GUARD = 200;
// Where the now-playing icon sits on the display, and its strips in the picture.
constexpr int ICON_X = 200, ICON_Y = 650, ICON_W = 95, ICON_H = 23, ICON_STRIPS = 6;

// The effect channels, in the order they are silenced.
constexpr int EFFECT_CHANNELS[] = {3, 4, 5, 6, 7, 8};

// A value read as a number whose integer part indexes a list; -1 when it can index nothing.
int index(double v) { return std::isfinite(v) && v >= 0 && v < 1e9 ? static_cast<int>(v) : -1; }
}  // namespace

Design_50_50_SOUND::Design_50_50_SOUND(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

Design_50_50_SOUND::SoundRef Design_50_50_SOUND::sound(int id) {
    return Script::getSound(id).objectAs<com::brevant::models::Sound>();
}

// A null sound silences the channel, so the sound played there before does not run on in its
// place.
void Design_50_50_SOUND::play(const SoundRef& s, int channel) {
    if (!s) {
        stopSoundOnChannel(channel);
        return;
    }
    playSoundOnChannel(rt::Dynamic(rt::Ref<rt::Object>(s)), channel);
}

// Null is handled as in play: a track that could not be had leaves its channel silent instead of
// looping the previous one.
void Design_50_50_SOUND::loop(const SoundRef& s, int channel) {
    if (!s) {
        stopSoundOnChannel(channel);
        return;
    }
    loopSoundOnChannel(rt::Dynamic(rt::Ref<rt::Object>(s)), channel);
}

// Forces the tier into 0 to 4, so the result can index the five-entry tables without a further
// check; a negative or non-finite number gives 0.
int Design_50_50_SOUND::tier() const {
    int t = index(_NUMcurrentSND);
    return t < 0 ? 0 : t > 4 ? 4 : t;
}

// Tiers 0 and 1 give group 0, tier 2 gives 1, and tiers 3 and 4 give 2, which are the indexes of
// the three-entry tables.
int Design_50_50_SOUND::tierGroup() const {
    int t = tier();
    return t <= 1 ? 0 : t == 2 ? 1 : 2;
}

// A missing rail value is not -1, so it counts as a rail cell.
bool Design_50_50_SOUND::onRailCell() const {
    rt::Dynamic v = read(attr::rail::CurrentTileIDRAIL);
    return v.isNull() || rt::toNumber(v) != -1;
}

// --- start and music ---

void Design_50_50_SOUND::init() {
    stopAllSounds();
    set("_VOLbeat", _VOLbeat, setting(tuning::SOUND_VOLUME));
    set("_VOLmusic", _VOLmusic, setting(tuning::MUSIC_VOLUME));
    // The settings are percentages and the channels take fractions, so a setting of 80 becomes
    // 0.8.
    for (int channel : EFFECT_CHANNELS) setVolumeForChannel(_VOLbeat / 100, channel);
    setVolumeForChannel(_VOLmusic / 100, MUSIC);
    set("_MUSIC01", _MUSIC01, DataUtils::getSoundData("sound/music_1"));
    set("_MUSIC02", _MUSIC02, DataUtils::getSoundData("sound/music_2"));
    set("_HYPE01", _HYPE01, DataUtils::getSoundData("sound/beat_1"));
    set("_HYPE02", _HYPE02, DataUtils::getSoundData("sound/beat_2"));
    set("_random", _random, randomInt(1, 2));
    // This has to come before the loop call below, because it fills _getmusic from the tracks just
    // loaded.
    chooseTrack();
    loop(_getmusic, MUSIC);
    set("_MUSICON", _MUSICON, true);
    set("_ListIcon", _ListIcon, rt::Array::make());
    // Strip i starts at height 23 * i in the picture, so strip 2 starts at 46. The place in the
    // list is the track number that showIcon looks up, with strip 0 for music off.
    for (int i = 0; i < ICON_STRIPS; ++i) {
        auto picture = DataUtils::getImageData("ui/tune.png");
        _ListIcon->push(rt::Ref<rt::Object>(getSubImage(picture, 0, ICON_H * i, ICON_W, ICON_H)));
    }
    showIcon();
    everyStep(&Design_50_50_SOUND::step);
}

// Track 0 (off) keeps the versions of the last track.
void Design_50_50_SOUND::chooseTrack() {
    if (_random == 1) {
        set("_getmusic", _getmusic, _MUSIC01);
        set("_getbeat", _getbeat, _HYPE01);
    } else if (_random == 2) {
        set("_getmusic", _getmusic, _MUSIC02);
        set("_getbeat", _getbeat, _HYPE02);
    }
}

// Overwrites _imgInstIcon with a new bitmap, so a caller whose old icon is still attached must
// remove it first, as skip does.
void Design_50_50_SOUND::showIcon() {
    std::shared_ptr<platform::media::BitmapData> picture;
    int i = index(_random);
    if (_ListIcon && i >= 0 && i < _ListIcon->length())
        picture = _ListIcon->get(i).objectAs<platform::media::BitmapData>();
    set("_imgInstIcon", _imgInstIcon, BitmapWrapper::fromImage(picture));
    set("_IMGisATTACH", _IMGisATTACH, true);
    attachImageToHUD(_imgInstIcon, ICON_X, ICON_Y);
}

// Steps through the tracks in the order 1, 2, 0 and back to 1, where 0 means no music.
void Design_50_50_SOUND::_customEvent_skip() {
    stopSoundOnChannel(MUSIC);
    set("_random", _random, _random + 1);
    if (_random > 2) set("_random", _random, 0);
    chooseTrack();
    // The old icon goes before showIcon replaces the reference; afterwards nothing here could
    // remove it from the display.
    if (_IMGisATTACH && _imgInstIcon) removeImage(_imgInstIcon);
    showIcon();
    set("_TIMERIcon", _TIMERIcon, 0);
    // The music channel was stopped at the top, so returning here for track 0 leaves it silent.
    if (_random == 0) return;
    // A skip while the trick timer runs goes straight to the new track's beat version, so the hype
    // state carries over to it.
    if (_TIMERisON) {
        loop(_getbeat, MUSIC);
        set("_MUSICON", _MUSICON, false);
    } else {
        loop(_getmusic, MUSIC);
        set("_MUSICON", _MUSICON, true);
    }
}

void Design_50_50_SOUND::_customEvent_hypeon() {
    // With the music switched off there is no track to change, so the event must not start one.
    if (!(_random > 0)) return;
    set("_MUSICON", _MUSICON, false);
    stopSoundOnChannel(MUSIC);
    loop(_getbeat, MUSIC);
}

void Design_50_50_SOUND::_customEvent_hypeoff() {
    // When _MUSICON is set the plain version is already playing, and going on would restart it
    // from its beginning.
    if (!(_random > 0) || _MUSICON) return;
    set("_MUSICON", _MUSICON, true);
    stopSoundOnChannel(MUSIC);
    loop(_getmusic, MUSIC);
}

// Counts updates, not milliseconds, while the icon is attached. A skip sets the count back to 0,
// so each new icon gets its full time.
void Design_50_50_SOUND::iconTimer() {
    if (!_IMGisATTACH) return;
    set("_TIMERIcon", _TIMERIcon, _TIMERIcon + 1);
    if (_TIMERIcon > ICON_STEPS) {
        if (_imgInstIcon) removeImage(_imgInstIcon);
        set("_IMGisATTACH", _IMGisATTACH, false);
    }
}

// --- the per-step loops ---

void Design_50_50_SOUND::onUpdate(double, const rt::Dynamic&) {
    set("_AnalogAsNumber", _AnalogAsNumber, num(attr::turn::RightPressure) * 2 - num(attr::turn::LeftPressure) * 2);
    set("_isGROUNDED", _isGROUNDED, flag(attr::physic::isGrounded));
    set("_PushText", _PushText, text(attr::speed::PUSHtextState));
    set("_SPEED", _SPEED, num(attr::speed::SPEED));
    set("_MAXSPEED", _MAXSPEED, num(attr::speed::MAXSPEED));
    set("_SlowText", _SlowText, text(attr::speed::textSLOW));
    set("_SPEEDLIMIT", _SPEEDLIMIT, num(attr::speed::SPEEDLIMIT));
    set("_FallTIME", _FallTIME, num(attr::physic::FALLtime));
    set("_isGRINDING", _isGRINDING, flag(attr::grind::isGrinding));
    set("_TIMERisON", _TIMERisON, flag(attr::timer::TIMERisON));
    // A slow-down that ends without its end event (the skater left the ground)
    // must not keep every later slow-down silent.
    if (_SLOWisPlaying && _SlowText == NONE_TEXT) set("_SLOWisPlaying", _SLOWisPlaying, false);
    iconTimer();
    set("_NUMlatestSND", _NUMlatestSND, _NUMcurrentSND);
    // The old tier was copied just above, so the comparison below sees a change made by this call.
    // Going from tier 1 to tier 2 clears the rolling flag, and riding then loops the new tier's
    // sound in the same update.
    speedTier();
    if (_NUMcurrentSND != _NUMlatestSND) set("_LOOPisPlaying", _LOOPisPlaying, false);
    // Rolling needs ground contact, but standing on the spot or bailing on the ground does not
    // count as riding and takes the other branch, where the loops are ended.
    bool rides = _isGROUNDED && !flag(attr::speed::ONSPOT) && !flag(attr::physic::isBAILING) &&
                 !flag(attr::physic::BAILEND);
    if (rides) {
        riding();
    } else {
        notRiding();
    }
    // This comes after the loops were handled, so it also catches ones started earlier in the same
    // update, once their position has moved off 0.
    if (flag(attr::input::GHOST))
        for (int channel : EFFECT_CHANNELS)
            if (getPositionForChannel(channel) != 0) stopSoundOnChannel(channel);
}

// The thresholds are tested from the highest down. With M = 30 and L = 50, tier 4 begins above 40,
// tier 3 above 25, tier 2 above 20, tier 1 above 10 and tier 0 above 0. At 0 or below the number
// keeps its last value, so event sounds still have a tier to go by.
void Design_50_50_SOUND::speedTier() {
    double S = _SPEED, M = _MAXSPEED, L = _SPEEDLIMIT;
    if (S > L - (L - M) * 0.5) {
        set("_NUMcurrentSND", _NUMcurrentSND, 4);
    } else if (S > M - 5) {
        set("_NUMcurrentSND", _NUMcurrentSND, 3);
    } else if (S > M - M / 3) {
        set("_NUMcurrentSND", _NUMcurrentSND, 2);
    } else if (S > M - M / 1.5) {
        set("_NUMcurrentSND", _NUMcurrentSND, 1);
    } else if (S > 0) {
        set("_NUMcurrentSND", _NUMcurrentSND, 0);
    } else {
        // The loop is marked stopped too, so it starts again once the skater moves on.
        stopSoundOnChannel(ROLL);
        set("_LOOPisPlaying", _LOOPisPlaying, false);
    }
}

void Design_50_50_SOUND::riding() {
    int t = tier();
    set("_SNDAttroll", _SNDAttroll, sound(flag(attr::physic::MANUAL) ? ROLLING_MANUAL[t] : ROLLING[t]));
    set("_SNDAttturn", _SNDAttturn, sound(STEERING[t]));
    // A grind that ended straight into a ride would otherwise keep grinding on channel 7.
    if (_GRINDInOut) grindExit();
    // grindExit has already played the closing sound on its own channel; what is left is the
    // grinding loop, which would otherwise sound on under the rolling.
    if (_LOOPGRIND) {
        set("_LOOPGRIND", _LOOPGRIND, false);
        stopSoundOnChannel(GRIND);
    }
    // The speed test matters because speedTier stops this channel and clears the flag at speed 0;
    // without it each update at rest would start the loop and the next would stop it.
    if (!_LOOPisPlaying && _SPEED > 0) {
        set("_LOOPisPlaying", _LOOPisPlaying, true);
        loop(_SNDAttroll, ROLL);
    }
    // The steering loop runs for the whole ride, even straight ahead, and is made audible only
    // through its volume below.
    if (!_LOOPTURN) {
        set("_LOOPTURN", _LOOPTURN, true);
        loop(_SNDAttturn, TURN);
    }
    double S = _SPEED;
    // _AnalogAsNumber is twice the difference of the two pressures, so halving it gives the plain
    // difference: right 0.6 and left 0 make 1.2, and steer is 0.6. The sign is dropped, as both
    // directions sound alike.
    double steer = std::fabs(_AnalogAsNumber) * 0.5;
    // Below speed 10 both loops fade with the speed. At speed 4 and volume 80 rolling gets 80 *
    // 0.4 / 100 = 0.32, and steering at 0.5 gets half of that, 0.16. At 10 the factor reaches 1,
    // so the two branches meet without a jump in loudness.
    if (S < 10) {
        setVolumeForChannel(_VOLbeat * (S / 10) / 100, ROLL);
        setVolumeForChannel(steer * (S / 10) * _VOLbeat / 100, TURN);
    } else {
        setVolumeForChannel(_VOLbeat / 100, ROLL);
        setVolumeForChannel(steer * _VOLbeat / 100, TURN);
    }
    // Cuts a push sound that is still running once the push has reached either of these states.
    if (_PushText == "pushback" || _PushText == "pushend") stopSoundOnChannel(PUSH);
    if (_SlowText != NONE_TEXT && S <= 0) stopSoundOnChannel(ROLL);
}

// Handles three cases in order: a running grind, the first update after one, and anything else off
// the ride. The middle case only plays the exit sound and returns, so the grinding loop is stopped
// by stopLoops or riding on a later update.
void Design_50_50_SOUND::notRiding() {
    if (_isGRINDING) {
        int g = tierGroup();
        // The flag is set here and cleared in grindExit, so the entry sound plays once for a grind
        // and the exit sound has an entry to answer.
        if (!_GRINDInOut) {
            set("_GRINDInOut", _GRINDInOut, true);
            if (!onRailCell()) {
                set("_SNDAttgrindin", _SNDAttgrindin, sound(GRIND_IN[g]));
            } else {
                set("_RAILOUT", _RAILOUT, true);
                set("_SNDAttgrindin", _SNDAttgrindin, sound(GRIND_IN_RAIL[g]));
            }
            play(_SNDAttgrindin, EFFECT);
        }
        if (!_LOOPGRIND) {
            set("_LOOPGRIND", _LOOPGRIND, true);
            set("_SNDAttgrind", _SNDAttgrind, sound(onRailCell() ? GRIND_LOOP_RAIL[g] : GRIND_LOOP[g]));
            set("_SNDAttslide", _SNDAttslide, sound(SLIDE_LOOP[g]));
            // Slide or grind is decided once, when the loop starts; a later change of the text
            // does not swap the running sound.
            loop(text(attr::grind::txtGrindSlide) == "slide" ? _SNDAttslide : _SNDAttgrind, GRIND);
            // The volume is set after the loop has started, and a grind that begins at speed 0 is
            // silent.
            setVolumeForChannel(_SPEED > 0 ? _VOLbeat / 100 : 0, GRIND);
        }
        return;
    }
    if (_GRINDInOut) {
        grindExit();
        return;
    }
    stopLoops();
}

void Design_50_50_SOUND::grindExit() {
    set("_GRINDInOut", _GRINDInOut, false);
    // The group is worked out anew at the exit, so a grind that entered fast and slowed down ends
    // with a slower sound.
    int g = tierGroup();
    // The kind of exit follows what was noted on entry, not the current cell, since the skater may
    // have left the rail by now.
    if (_RAILOUT) {
        set("_RAILOUT", _RAILOUT, false);
        set("_SNDAttgrindout", _SNDAttgrindout, sound(GRIND_OUT_RAIL[g]));
    } else {
        set("_SNDAttgrindout", _SNDAttgrindout, sound(GRIND_OUT[g]));
    }
    play(_SNDAttgrindout, EFFECT);
}

// Each channel is stopped only while its flag is set, so repeated calls in the air do nothing
// more.
void Design_50_50_SOUND::stopLoops() {
    if (_LOOPGRIND) {
        set("_LOOPGRIND", _LOOPGRIND, false);
        stopSoundOnChannel(GRIND);
    }
    // The push channel is stopped along with rolling, only on the call that clears the flag. Catch
    // sounds use the same channel, so one played later in the air is not cut off by the following
    // updates.
    if (_LOOPisPlaying) {
        set("_LOOPisPlaying", _LOOPisPlaying, false);
        stopSoundOnChannel(ROLL);
        stopSoundOnChannel(PUSH);
    }
    if (_LOOPTURN) {
        set("_LOOPTURN", _LOOPTURN, false);
        stopSoundOnChannel(TURN);
    }
}

// --- the event sounds ---

void Design_50_50_SOUND::_customEvent_push() {
    set("_SNDAttpush", _SNDAttpush, sound(PUSH_BY_TIER[tier()]));
    play(_SNDAttpush, PUSH);
}

// Ignored while a slow-down sound is marked as playing, so repeated start events do not restart
// it. The mark is cleared by the end event, or by onUpdate once the slow text is back to none.
void Design_50_50_SOUND::_customEvent_slow_start_fs() {
    if (_SLOWisPlaying) return;
    stopSoundOnChannel(PUSH);
    set("_SLOWisPlaying", _SLOWisPlaying, true);
    set("_SNDAttslow", _SNDAttslow, sound(SLOW_FRONT[tierGroup()]));
    play(_SNDAttslow, EFFECT);
}

void Design_50_50_SOUND::_customEvent_slow_start_bs() {
    // The mark is shared with the front variant, so whichever start event comes first keeps the
    // other from playing over it.
    if (_SLOWisPlaying) return;
    stopSoundOnChannel(PUSH);
    set("_SLOWisPlaying", _SLOWisPlaying, true);
    set("_SNDAttslow", _SNDAttslow, sound(SLOW_BACK[tierGroup()]));
    play(_SNDAttslow, EFFECT);
}

void Design_50_50_SOUND::_customEvent_slow_end() {
    set("_SNDAttslow", _SNDAttslow, sound(SLOW_END[tierGroup()]));
    // At speed 2 or less the closing sound is left out, but the mark below is cleared either way,
    // so the next slow-down can be heard.
    if (_SPEED > 2) play(_SNDAttslow, EFFECT);
    set("_SLOWisPlaying", _SLOWisPlaying, false);
}

void Design_50_50_SOUND::_customEvent_jump() {
    // Silences rolling and steering at the jump itself instead of at the next update. Their flags
    // stay set until stopLoops runs off the ground, and that lets riding start both loops again
    // after landing.
    stopSoundOnChannel(ROLL);
    stopSoundOnChannel(TURN);
    set("_SNDAttjump", _SNDAttjump, sound(JUMP[tierGroup()]));
    play(_SNDAttjump, EFFECT);
}

void Design_50_50_SOUND::_customEvent_land() {
    stopSoundOnChannel(ROLL);
    set("_SNDAttland", _SNDAttland, sound(LAND[tierGroup()]));
    play(_SNDAttland, EFFECT);
    // A longer fall lands louder: with volume 80, a fall time of 15 gives 0.8 and one of 6 gives
    // 0.32.
    setVolumeForChannel(_FallTIME / 15 * _VOLbeat / 100, EFFECT);
}

void Design_50_50_SOUND::_customEvent_catch() {
    // Further catches are dropped, not queued, until onCatchDelay clears the flag.
    if (_SNDisPlaying) return;
    set("_SNDisPlaying", _SNDisPlaying, true);
    set("_SNDAttcatch", _SNDAttcatch, sound(CATCH[tierGroup()]));
    play(_SNDAttcatch, PUSH);
    // The delayed call holds only a weak reference, so it does not keep this behaviour alive and
    // does nothing if the object is gone by then.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    runLater(CATCH_GUARD, rt::Function([weak](const rt::Args&) {
                 if (auto self = std::static_pointer_cast<Design_50_50_SOUND>(weak.lock())) self->onCatchDelay();
                 return rt::Dynamic();
             }),
             actor());
}

void Design_50_50_SOUND::onCatchDelay() { set("_SNDisPlaying", _SNDisPlaying, false); }

void Design_50_50_SOUND::_customEvent_bail() {
    rt::Dynamic speed = read(attr::physic::txtBAILSpeed);
    set("_BailText", _BailText, speed.isNull() ? std::string() : speed.toText());
    // Each known speed text selects an id; an empty or unknown text returns before playing, so the
    // bail channel is left as it was. A slow bail picks one of two sounds at random.
    int id = 0;
    if (_BailText == "fast") {
        id = BAIL_FAST;
    } else if (_BailText == "med") {
        id = BAIL_MED;
    } else if (_BailText == "slow") {
        set("_SLOWrandom", _SLOWrandom, randomInt(1, 2));
        id = _SLOWrandom == 1 ? BAIL_SLOW_1 : BAIL_SLOW_2;
    } else if (_BailText == "stop") {
        id = BAIL_STOP;
    } else {
        return;
    }
    play(sound(id), BAIL);
}

void Design_50_50_SOUND::_customEvent_clearfx() {
    for (int channel : EFFECT_CHANNELS) stopSoundOnChannel(channel);
}

void Design_50_50_SOUND::describe(rt::ClassBuilder<Design_50_50_SOUND>& c) {
    using T = Design_50_50_SOUND;
    // Binds the fields to their runtime names and, at the end, the messages to their handlers. The
    // handlers are reached through these event entries, so a new one needs its own entry here to
    // be heard.
    c.name("scripts.Design_50_50_SOUND")
        .method("onUpdate", &Design_50_50_SOUND::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_isGROUNDED", "isGROUNDED", &T::_isGROUNDED)
        .attribute("_SNDisPlaying", "SND_isPlaying", &T::_SNDisPlaying)
        .attribute("_NOSOUND", "NO_SOUND", &T::_NOSOUND)
        .attribute("_PushText", "PushText", &T::_PushText)
        .attribute("_MAXSPEED", "MAX_SPEED", &T::_MAXSPEED)
        .attribute("_SlowText", "SlowText", &T::_SlowText)
        .attribute("_random", "random", &T::_random)
        .attribute("_AnalogAsNumber", "AnalogAsNumber", &T::_AnalogAsNumber)
        .attribute("_SPEEDLIMIT", "SPEED_LIMIT", &T::_SPEEDLIMIT)
        .attribute("_FallTIME", "FallTIME", &T::_FallTIME)
        .attribute("_DuckingTIME", "DuckingTIME", &T::_DuckingTIME)
        .attribute("_isGRINDING", "isGRINDING", &T::_isGRINDING)
        .attribute("_LOOPisPlaying", "LOOP_isPlaying", &T::_LOOPisPlaying)
        .attribute("_GRINDInOut", "GRIND_InOut", &T::_GRINDInOut)
        .attribute("_ListGetSound", "List_GetSound", &T::_ListGetSound)
        .attribute("_MAPSound", "MAP_Sound", &T::_MAPSound)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_LOOP", "LOOP", &T::_LOOP)
        .attribute("_SNDAttroll", "SNDAtt_roll", &T::_SNDAttroll)
        .attribute("_NUMSoundCheck", "NUMSoundCheck", &T::_NUMSoundCheck)
        .attribute("_NUMlatestSND", "NUM_latest_SND", &T::_NUMlatestSND)
        .attribute("_NUMcurrentSND", "NUM_current_SND", &T::_NUMcurrentSND)
        .attribute("_SNDAttpush", "SNDAtt_push", &T::_SNDAttpush)
        .attribute("_SNDAttslow", "SNDAtt_slow", &T::_SNDAttslow)
        .attribute("_SNDAttturn", "SNDAtt_turn", &T::_SNDAttturn)
        .attribute("_SNDAttgrindin", "SNDAtt_grind_in", &T::_SNDAttgrindin)
        .attribute("_SNDAttgrindout", "SNDAtt_grind_out", &T::_SNDAttgrindout)
        .attribute("_SNDAttgrind", "SNDAtt_grind", &T::_SNDAttgrind)
        .attribute("_SNDAttslide", "SNDAtt_slide", &T::_SNDAttslide)
        .attribute("_SNDAttjump", "SNDAtt_jump", &T::_SNDAttjump)
        .attribute("_SNDAttcatch", "SNDAtt_catch", &T::_SNDAttcatch)
        .attribute("_SNDAttland", "SNDAtt_land", &T::_SNDAttland)
        .attribute("_LOOPGRIND", "LOOP_GRIND", &T::_LOOPGRIND)
        .attribute("_LOOPTURN", "LOOP_TURN", &T::_LOOPTURN)
        .attribute("_getmusic", "get_music", &T::_getmusic)
        .attribute("_getbeat", "get_beat", &T::_getbeat)
        .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON)
        .attribute("_VOLmusic", "VOL_music", &T::_VOLmusic)
        .attribute("_VOLbeat", "VOL_beat", &T::_VOLbeat)
        .attribute("_SLOWisPlaying", "SLOW_isPlaying", &T::_SLOWisPlaying)
        .attribute("_BailText", "BailText", &T::_BailText)
        .attribute("_SLOWrandom", "SLOW_random", &T::_SLOWrandom)
        .attribute("_MUSIC01", "MUSIC_01", &T::_MUSIC01)
        .attribute("_MUSIC02", "MUSIC_02", &T::_MUSIC02)
        .attribute("_MUSIC03", "MUSIC_03", &T::_MUSIC03)
        .attribute("_MUSIC04", "MUSIC_04", &T::_MUSIC04)
        .attribute("_MUSIC05", "MUSIC_05", &T::_MUSIC05)
        .attribute("_HYPE01", "HYPE_01", &T::_HYPE01)
        .attribute("_HYPE02", "HYPE_02", &T::_HYPE02)
        .attribute("_HYPE03", "HYPE_03", &T::_HYPE03)
        .attribute("_HYPE04", "HYPE_04", &T::_HYPE04)
        .attribute("_HYPE05", "HYPE_05", &T::_HYPE05)
        .attribute("_MUSICON", "MUSIC_ON", &T::_MUSICON)
        .attribute("_ListIcon", "List_Icon", &T::_ListIcon)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_imgInstIcon", "imgInst_Icon", &T::_imgInstIcon)
        .attribute("_TIMERIcon", "TIMER_Icon", &T::_TIMERIcon)
        .attribute("_RAILOUT", "RAIL_OUT", &T::_RAILOUT)
        .event(msg::PUSH, &T::_customEvent_push)
        .event(msg::JUMP, &T::_customEvent_jump)
        .event(msg::CATCH, &T::_customEvent_catch)
        .event(msg::LAND, &T::_customEvent_land)
        .event(msg::SLOW_START_FS, &T::_customEvent_slow_start_fs)
        .event(msg::SLOW_START_BS, &T::_customEvent_slow_start_bs)
        .event(msg::SLOW_END, &T::_customEvent_slow_end)
        .event(msg::BAIL, &T::_customEvent_bail)
        .event(msg::CLEARFX, &T::_customEvent_clearfx)
        .event(msg::SKIP, &T::_customEvent_skip)
        .event(msg::HYPEON, &T::_customEvent_hypeon)
        .event(msg::HYPEOFF, &T::_customEvent_hypeoff);
}

}  // namespace scripts
