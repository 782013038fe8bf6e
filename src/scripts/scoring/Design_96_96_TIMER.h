#pragma once

#include <string>

#include "runtime/Array.h"
#include "scripts/movement/PlayerScript.h"

namespace scripts {

// The trick timer and its challenge runs: a countdown of plain rolling steps,
// refilled by landings that show a trick or a recognised move; one of four
// challenges at a time, each completed one counting towards the map's high
// score and target.
class Design_96_96_TIMER : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_96_96_TIMER>& c);

    explicit Design_96_96_TIMER(rt::Ref<rt::Object> owner = nullptr);

    void init() override;

    void _customEvent_turnoff();
    void _customEvent_jump();
    void _customEvent_manual();
    void _customEvent_preland();
    void _customEvent_land();
    void _customEvent_incr();
    void _customEvent_recheck();
    void _customEvent_drop();
    void _customEvent_bail();

    double _TrickTimer = 0;
    bool _TIMERisON = false;
    double _DefaultTrickTimer = 0;
    bool _DROP = false;
    double _TrickAsterix = 0;
    std::string _startTrick;
    std::string _RotSIDE;
    std::string _ChallengeSTATE;
    double _startTileHEIGHT = 0;
    double _CurrentTileHEIGHT = 0;
    double _SPEED = 0;
    bool _isGrounded = false;
    bool _MANUAL = false;
    bool _isGrinding = false;
    bool _land = false;
    bool _JUMPON = false;
    bool _JUMPOVER = false;
    double _MemoryHEIGHT = 0;
    double _RandomChallenge = 0;
    double _ChallengeCOUNTER = 0;
    std::string _TransTYPE;
    double _CurrentRailID = 0;
    bool _GAPON = false;
    bool _TURNOFF = false;
    double _MapNumber = 0;
    double _TargetNUM = 0;
    double _TargetFETCH = 0;
    bool _ADDLOCKED = false;
    double _TargetCOUNTER = 0;
    double _TargetCheck = 0;
    bool _canMANUAL = false;
    double _LASTChallengeCounter = 0;
    bool _STATELOCK = false;
    double _TIMERLock = 0;
    double _TIMERJumpON = 0;
    rt::Ref<rt::Array> _ListForceRun;
    double _NUMFroceRun = 0;

private:
    void step();
    void copySkaterState();
    void startOrStop();
    void recogniseMove();
    void followJump();
    void countDown();

    // Clears the move state after a landing or a run's end.
    void resetMove();
    // Completes the current challenge when the recognised move matches it.
    void judge();
    bool forcedRuns() const;
    double forcedLine(double index) const;
    void startRun();

    // The map's index into the progress lists; -1 when the map name holds no number.
    int map() const;
    void tierCount(int map);
    void nextTarget(int map);
    void openGapCount(int map);
};

}  // namespace scripts
