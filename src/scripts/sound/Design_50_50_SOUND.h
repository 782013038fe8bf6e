#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace com::brevant::graphics {
class BitmapWrapper;
}
namespace com::brevant::models {
class Sound;
}
namespace rt {
class StringMap;
}

namespace scripts {

// The skater's voice: the music (two tracks, each with a beat version for
// challenge runs) on channel 1 with its now-playing icon, the rolling,
// steering and grind loops that follow the ride, and the one-shot sounds of
// pushes, slow-downs, jumps, landings, catches and bails. Each kind of sound
// keeps to its own channel; channel 2 and channels 9 and up are left alone.
class Design_50_50_SOUND : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_50_50_SOUND>& c);

    explicit Design_50_50_SOUND(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    void _customEvent_push();
    void _customEvent_jump();
    void _customEvent_catch();
    void _customEvent_land();
    void _customEvent_slow_start_fs();
    void _customEvent_slow_start_bs();
    void _customEvent_slow_end();
    void _customEvent_bail();
    void _customEvent_clearfx();
    void _customEvent_skip();
    void _customEvent_hypeon();
    void _customEvent_hypeoff();

    // The channels, by what plays there.
    static constexpr int MUSIC = 1;
    static constexpr int ROLL = 3;
    static constexpr int TURN = 4;
    static constexpr int PUSH = 5;
    static constexpr int EFFECT = 6;
    static constexpr int GRIND = 7;
    static constexpr int BAIL = 8;

    using SoundRef = rt::Ref<com::brevant::models::Sound>;

    double _SPEED = 0;
    bool _isGROUNDED = false;
    bool _SNDisPlaying = false;
    bool _NOSOUND = false;
    std::string _PushText;
    double _MAXSPEED = 0;
    std::string _SlowText;
    double _random = 0;
    double _AnalogAsNumber = 0;
    double _SPEEDLIMIT = 0;
    double _FallTIME = 0;
    double _DuckingTIME = 0;
    bool _isGRINDING = false;
    bool _LOOPisPlaying = false;
    bool _GRINDInOut = false;
    rt::Ref<rt::Array> _ListGetSound;
    rt::Ref<rt::StringMap> _MAPSound;
    std::string _gettext;
    double _LOOP = 0;
    SoundRef _SNDAttroll;
    double _NUMSoundCheck = 0;
    double _NUMlatestSND = 0;
    double _NUMcurrentSND = 0;
    SoundRef _SNDAttpush;
    SoundRef _SNDAttslow;
    SoundRef _SNDAttturn;
    SoundRef _SNDAttgrindin;
    SoundRef _SNDAttgrindout;
    SoundRef _SNDAttgrind;
    SoundRef _SNDAttslide;
    SoundRef _SNDAttjump;
    SoundRef _SNDAttcatch;
    SoundRef _SNDAttland;
    bool _LOOPGRIND = false;
    bool _LOOPTURN = false;
    SoundRef _getmusic;
    SoundRef _getbeat;
    bool _TIMERisON = false;
    double _VOLmusic = 0;
    double _VOLbeat = 0;
    bool _SLOWisPlaying = false;
    std::string _BailText;
    double _SLOWrandom = 0;
    SoundRef _MUSIC01;
    SoundRef _MUSIC02;
    SoundRef _MUSIC03;
    SoundRef _MUSIC04;
    SoundRef _MUSIC05;
    SoundRef _HYPE01;
    SoundRef _HYPE02;
    SoundRef _HYPE03;
    SoundRef _HYPE04;
    SoundRef _HYPE05;
    bool _MUSICON = false;
    rt::Ref<rt::Array> _ListIcon;
    bool _IMGisATTACH = false;
    rt::Ref<com::brevant::graphics::BitmapWrapper> _imgInstIcon;
    double _TIMERIcon = 0;
    bool _RAILOUT = false;

    // The icon stays this many steps.
    static constexpr int ICON_STEPS = 240;

private:
    void onUpdate(double elapsed, const rt::Dynamic& list);
    void step() { onUpdate(10, rt::Dynamic()); }
    void onCatchDelay();
    void iconTimer();
    void speedTier();
    void riding();
    void notRiding();
    void grindExit();
    void stopLoops();
    void showIcon();
    void chooseTrack();

    // 0 to 4, whatever the attribute was given.
    int tier() const;
    // 0 for tiers 0 and 1, 1 for tier 2, 2 for tiers 3 and 4.
    int tierGroup() const;
    bool onRailCell() const;

    static SoundRef sound(int id);
    // Starting no sound only stops what the channel plays.
    static void play(const SoundRef& s, int channel);
    static void loop(const SoundRef& s, int channel);
};

}  // namespace scripts
