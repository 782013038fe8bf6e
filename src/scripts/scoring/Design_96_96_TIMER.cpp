/*
 * Runs the skater's challenge runs: a run asks for one kind of move at a time, and landing that
 * move before the timer runs out counts and brings the next challenge. On each step the skater's
 * state is copied into fields first, and the move recognition, jump tracking and countdown then
 * work from those copies. Messages such as jump, drop, preland and land mark the moments in
 * between; landing judges the recognised move and then clears it. A counted challenge also updates
 * the map's high score, its target and its earned gap unlocks in the game's lists. Tile heights
 * grow downwards here: a smaller number is higher ground.
 */
#include "scripts/scoring/Design_96_96_TIMER.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "com/brevant/models/GameModel.h"
#include "runtime/ByNameError.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "scripts/GameLists.h"
#include "scripts/TextLines.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;

// Challenges, by the number the run holds.
constexpr int OVER = 0;
constexpr int MANUAL = 1;
constexpr int GRIND = 2;
// The literal bounds 0 to 3 in startRun and judge rest on this numbering, so a new challenge means
// changing them too.
constexpr int DROP = 3;

// Steps a manual, a grind, grass or higher ground must last before they count.
constexpr double HOLD_STEPS = 15;
constexpr double GRASS_TILESET = 28;

// The data file's text, read through the data-file reader when one is there.
std::string dataText(const char* path) {
    // The reader is looked up by name at run time; if the class or the method is not registered,
    // the text is empty.
    const rt::Class* cls = rt::findClass("DataUtils");
    const rt::StaticMethodInfo* m = cls ? cls->findStaticMethod("getTextData") : nullptr;
    if (!m) return {};
    rt::Dynamic text = m->call({path});
    return text.isNull() ? std::string() : text.toText();
}

}  // namespace

Design_96_96_TIMER::Design_96_96_TIMER(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_96_96_TIMER::init() {
    set("_DefaultTrickTimer", _DefaultTrickTimer, setting(tuning::TRICK_TIMER));
    set("_startTrick", _startTrick, "ollie");
    set("_RotSIDE", _RotSIDE, "no");
    set("_ChallengeSTATE", _ChallengeSTATE, NONE_TEXT);
    // The map's number is the fourth character of the chooser, so "map3" gives 3.
    std::string chooser = game(gameattr::MAP_CHOOSER).isNull() ? std::string() : game(gameattr::MAP_CHOOSER).toText();
    set("_MapNumber", _MapNumber, rt::toNumber(rt::Dynamic(chooser.size() > 3 ? chooser.substr(3, 1) : std::string())));
    set("_ListForceRun", _ListForceRun, TextLines::list(dataText("text/gap.txt")));
    if (int m = map(); m >= 0) {
        // A target of 0 means none has been set, so one is chosen from the gaps already won. A
        // target in progress is kept.
        if (rt::intPart(gameListNumber(gameattr::LIST_TARGET, m)) == 0) {
            tierCount(m);
            nextTarget(m);
        }
        // Runs after the target is chosen because it sets the target back to 0 when the map has no
        // locked gap left.
        openGapCount(m);
    }
    everyStep(&Design_96_96_TIMER::step);
}

// The order matters: the copies are made first, and a run started or stopped by the key is already
// in force when the move and the timer are handled in the same step.
void Design_96_96_TIMER::step() {
    copySkaterState();
    startOrStop();
    // A locked state already matches the wanted challenge and must last until the landing, so
    // nothing may overwrite it.
    if (!_STATELOCK) recogniseMove();
    // A grind that follows a locked "over" gives the lock up, so that the grind can be recognised
    // instead.
    if (_isGrinding && _STATELOCK && _ChallengeSTATE == "over") {
        set("_STATELOCK", _STATELOCK, false);
        set("_ChallengeSTATE", _ChallengeSTATE, NONE_TEXT);
    }
    // A manual on a ramp does not count.
    if (_ChallengeSTATE == "manual" && _isGrounded && num(attr::ground::GROUND) >= num(attr::physic::HEIGHT) &&
        _TransTYPE != NONE_TEXT && _canMANUAL) {
        set("_STATELOCK", _STATELOCK, false);
        set("_ChallengeSTATE", _ChallengeSTATE, NONE_TEXT);
    }
    if (!_MANUAL && _canMANUAL) set("_canMANUAL", _canMANUAL, false);
    // In the air above ground lower than the start: this is what lets preland decide between a gap
    // and a drop.
    if (!_isGrounded && _CurrentTileHEIGHT > _startTileHEIGHT) set("_GAPON", _GAPON, true);
    followJump();
    // Touching a rail or starting a manual ends the search for higher ground that followJump
    // began.
    if (_isGrinding || _MANUAL) set("_JUMPON", _JUMPON, false);
    countDown();
    // Comes last so that it overrides the countdown: in this mode the run stays off and the timer
    // full.
    if (flag(attr::input::GHOST)) {
        set("_TIMERisON", _TIMERisON, false);
        set("_TrickTimer", _TrickTimer, _DefaultTrickTimer);
    }
}

void Design_96_96_TIMER::copySkaterState() {
    set("_CurrentRailID", _CurrentRailID, num(attr::rail::CurrentTileIDRAIL));
    // With ground 5 and a rail the height becomes 4; a rail id of -1 means there is no rail and
    // the height stays 5.
    double ground = num(attr::ground::CurrentTileID);
    // A rail stands one level above the ground it is on.
    set("_CurrentTileHEIGHT", _CurrentTileHEIGHT, _CurrentRailID == -1 ? ground : ground - 1);
    set("_SPEED", _SPEED, num(attr::speed::SPEED));
    set("_isGrounded", _isGrounded, flag(attr::physic::isGrounded));
    set("_isGrinding", _isGrinding, flag(attr::grind::isGrinding));
    set("_MANUAL", _MANUAL, flag(attr::physic::MANUAL));
    set("_land", _land, flag(attr::physic::land));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
}

void Design_96_96_TIMER::startOrStop() {
    if (!isKeyReleased("KeySHIFT") || flag(attr::input::GHOST)) return;
    // Stopping by key clears only the flag and tells the sound. The countdown later in this step
    // refills the timer, and startRun clears the move.
    if (_TIMERisON) {
        set("_TIMERisON", _TIMERisON, false);
        tell("SOUND", msg::HYPEOFF);
        return;
    }
    startRun();
}

void Design_96_96_TIMER::startRun() {
    set("_RandomChallenge", _RandomChallenge, forcedRuns() ? forcedLine(0) : randomInt(0, 3));
    set("_ChallengeCOUNTER", _ChallengeCOUNTER, 0);
    set("_TURNOFF", _TURNOFF, false);
    set("_TIMERisON", _TIMERisON, true);
    resetMove();
    tell("SOUND", msg::HYPEON);
}

void Design_96_96_TIMER::recogniseMove() {
    auto recognise = [this](const char* state, int challenge, bool afterHold) {
        if (afterHold) {
            set("_TIMERLock", _TIMERLock, _TIMERLock + 1);
            // Counting from zero, the sixteenth held step is the first that gets past this.
            if (_TIMERLock <= HOLD_STEPS) return;
        }
        set("_ChallengeSTATE", _ChallengeSTATE, state);
        // A state that is not the wanted one stays unlocked, so a later move may still replace it.
        if (_RandomChallenge == challenge) set("_STATELOCK", _STATELOCK, true);
    };
    // The first match wins: a manual goes before a grind, and both go before a jump over something
    // or riding on grass.
    if (_MANUAL && _canMANUAL) {
        recognise("manual", MANUAL, true);
    } else if (_isGrinding) {
        recognise("grind", GRIND, true);
    } else if (_ChallengeSTATE != "overdrop") {
        // No hold is asked for here, since followJump has already waited before it set _JUMPOVER.
        if (_JUMPOVER && !_isGrounded)
            recognise("over", OVER, false);
        else if (num(attr::ground::CurrentTileSET) == GRASS_TILESET && !_isGrinding)
            recognise("over", OVER, true);
    } else {
        set("_TIMERLock", _TIMERLock, 0);
    }
}

// Recognises a jump over something higher than the start, in two stages. Start at 6 and stay above
// ground 4 for sixteen steps: _JUMPON is set and 4 remembered. Ground 3 then lowers the memory to
// 3, and ground 5 after it is lower than that peak, so _JUMPOVER is set.
void Design_96_96_TIMER::followJump() {
    if (_isGrounded || flag(attr::grind::GrindFALL) || !(_SPEED > 0)) return;
    if (_JUMPON) {
        set("_TIMERJumpON", _TIMERJumpON, 0);
        // The ground falls away again behind the highest point passed.
        if (_CurrentTileHEIGHT > _MemoryHEIGHT) {
            set("_JUMPOVER", _JUMPOVER, true);
            set("_JUMPON", _JUMPON, false);
        } else if (_MemoryHEIGHT > _CurrentTileHEIGHT) {
            set("_MemoryHEIGHT", _MemoryHEIGHT, _CurrentTileHEIGHT);
        }
    } else if (!_JUMPOVER && _startTileHEIGHT > _CurrentTileHEIGHT) {
        set("_TIMERJumpON", _TIMERJumpON, _TIMERJumpON + 1);
        // A short pass over higher ground is not enough; the count has to go beyond HOLD_STEPS.
        if (_TIMERJumpON > HOLD_STEPS) {
            set("_JUMPON", _JUMPON, true);
            set("_MemoryHEIGHT", _MemoryHEIGHT, _CurrentTileHEIGHT);
        }
    }
}

void Design_96_96_TIMER::countDown() {
    if (!_TIMERisON) {
        set("_TrickTimer", _TrickTimer, _DefaultTrickTimer);
        return;
    }
    bool onSpot = flag(attr::speed::ONSPOT);
    // Standing still on flat ground ends the run, unless the skater grinds or ONSPOT is set.
    if (_SPEED < 1 && _TransTYPE == NONE_TEXT && !_isGrinding && !onSpot) _customEvent_turnoff();
    if (flag(attr::physic::isBAILING) || flag(attr::physic::BAILEND)) _customEvent_turnoff();
    // Time runs only while rolling on the ground; the air, the landing, a manual and ONSPOT hold
    // it.
    if (_TrickTimer > 0 && _isGrounded && !_land && !_MANUAL && !onSpot)
        set("_TrickTimer", _TrickTimer, _TrickTimer - 1);
    if (!(_TrickTimer > 0)) _customEvent_turnoff();
}

// Forgets the current move but leaves the run alone: _TIMERisON, the counter and the wanted
// challenge survive, which is why a landing can call this in the middle of a run.
void Design_96_96_TIMER::resetMove() {
    set("_ChallengeSTATE", _ChallengeSTATE, NONE_TEXT);
    set("_RotSIDE", _RotSIDE, "no");
    set("_startTrick", _startTrick, "ollie");
    set("_TrickAsterix", _TrickAsterix, 0);
    set("_JUMPON", _JUMPON, false);
    set("_JUMPOVER", _JUMPOVER, false);
    set("_DROP", _DROP, false);
    set("_GAPON", _GAPON, false);
    set("_STATELOCK", _STATELOCK, false);
}

// The count is copied for later readers and not cleared here; startRun sets it to 0. The forced
// list begins again at its first line.
void Design_96_96_TIMER::_customEvent_turnoff() {
    set("_TIMERisON", _TIMERisON, false);
    tell("SOUND", msg::HYPEOFF);
    resetMove();
    set("_LASTChallengeCounter", _LASTChallengeCounter, _ChallengeCOUNTER);
    set("_NUMFroceRun", _NUMFroceRun, 0);
}

void Design_96_96_TIMER::_customEvent_bail() { _customEvent_turnoff(); }

// Takes the ground's own number, without the one-level step for a rail. The memory starts at the
// same height, so both comparisons in followJump begin from the take-off.
void Design_96_96_TIMER::_customEvent_jump() {
    set("_startTrick", _startTrick, text(attr::input::TrickSTATE));
    set("_startTileHEIGHT", _startTileHEIGHT, num(attr::ground::CurrentTileID));
    set("_MemoryHEIGHT", _MemoryHEIGHT, _startTileHEIGHT);
}

// The mark makes the next landing in a run skip the trick score, and the start height is taken
// anew from where the drop begins.
void Design_96_96_TIMER::_customEvent_drop() {
    set("_DROP", _DROP, true);
    set("_JUMPON", _JUMPON, false);
    set("_JUMPOVER", _JUMPOVER, false);
    set("_startTileHEIGHT", _startTileHEIGHT, num(attr::ground::CurrentTileID));
}

void Design_96_96_TIMER::_customEvent_manual() {
    // A manual counts only on ground higher than the start, for example start 6 and now 4. The
    // permission lasts until the step finds the manual over.
    if (_startTileHEIGHT > _CurrentTileHEIGHT) set("_canMANUAL", _canMANUAL, true);
}

// Names the jump just before touchdown. After passing lower ground from a start of 5, landing on 5
// or higher ground (a smaller number) is "over", landing on 6 or 7 changes nothing, and 8 or more
// is a drop, unless a grind or manual was recognised.
void Design_96_96_TIMER::_customEvent_preland() {
    if (!_GAPON || _STATELOCK) return;
    if (_startTileHEIGHT >= _CurrentTileHEIGHT) {
        set("_ChallengeSTATE", _ChallengeSTATE, "over");
    } else if (_CurrentTileHEIGHT > _startTileHEIGHT + 2 && !flag(attr::grind::GrindFALL) &&
               _ChallengeSTATE != "grind" && _ChallengeSTATE != "manual") {
        set("_ChallengeSTATE", _ChallengeSTATE, _JUMPOVER ? "overdrop" : "drop");
    }
}

void Design_96_96_TIMER::_customEvent_land() {
    if (_TIMERisON) {
        if (!_DROP) {
            // The score is 2 for a trick plus 1 for a turn, so 0 to 3.
            bool trick = _startTrick != NONE_TEXT;
            bool turned = _RotSIDE != "no";
            set("_TrickAsterix", _TrickAsterix, (trick ? 2 : 0) + (turned ? 1 : 0));
        } else {
            set("_DROP", _DROP, false);
        }
        // A recognised state, or a trick that does not end in a manual or grind, refills the timer
        // even when judge then finds it is not the wanted challenge.
        if (_ChallengeSTATE != NONE_TEXT || (!flag(attr::physic::MANUAL) && !_isGrinding && _TrickAsterix > 0)) {
            set("_TrickTimer", _TrickTimer, _DefaultTrickTimer);
            judge();
        }
    }
    // Must follow judge, which still reads the state; it also runs when no run is on.
    resetMove();
}

// Checks the state against the wanted challenge; "overdrop" answers both OVER and DROP. The new
// draw leaves out the challenge just done, by its bounds for OVER and DROP, and by drawing again
// for the two in the middle.
void Design_96_96_TIMER::judge() {
    const std::string& s = _ChallengeSTATE;
    int next = 0;
    if ((s == "over" || s == "overdrop") && _RandomChallenge == OVER) {
        next = randomInt(1, 3);
    } else if (s == "manual" && _RandomChallenge == MANUAL) {
        do next = randomInt(0, 3);
        while (next == MANUAL);
    } else if (s == "grind" && _RandomChallenge == GRIND) {
        do next = randomInt(0, 3);
        while (next == GRIND);
    } else if ((s == "drop" || s == "overdrop") && _RandomChallenge == DROP) {
        next = randomInt(0, 2);
    } else {
        // The wrong move costs nothing: the same challenge stays and the counter does not change.
        return;
    }
    // Forced runs ignore the draw and go on to the next line; once GAPS_PER_MAP lines are used up,
    // GRIND is asked for.
    if (forcedRuns()) {
        set("_NUMFroceRun", _NUMFroceRun, _NUMFroceRun + 1);
        set("_RandomChallenge", _RandomChallenge, _NUMFroceRun < GAPS_PER_MAP ? forcedLine(_NUMFroceRun) : GRIND);
    } else {
        set("_RandomChallenge", _RandomChallenge, next);
    }
    _customEvent_incr();
}

bool Design_96_96_TIMER::forcedRuns() const { return rt::intPart(setting(tuning::FIXED_CHALLENGES)) == 1; }

double Design_96_96_TIMER::forcedLine(double index) const {
    int i = rt::intPart(index);
    // A missing list or line gives 0, which is the OVER challenge.
    if (!_ListForceRun || i < 0 || i >= _ListForceRun->length()) return 0;
    return rt::toNumber(_ListForceRun->get(i));
}

// --- the map's high score and target ---

int Design_96_96_TIMER::map() const {
    // Also true for NaN; callers take -1 as "no map" and leave the lists alone.
    if (!(_MapNumber >= 0)) return -1;
    // The map is a place in the game's per-map lists, and a write there grows
    // the list to it: a number written by name must not ask for billions of places.
    if (_MapNumber > com::brevant::models::GameModel::MAX_LIST_INDEX)
        rt::memberError("Design_96_96_TIMER._MapNumber",
                        rt::toText(rt::Dynamic(_MapNumber)) + " is above the largest list place allowed, " +
                            std::to_string(com::brevant::models::GameModel::MAX_LIST_INDEX));
    return rt::intPart(_MapNumber);
}

namespace {

// The states of all maps lie in one list, GAPS_PER_MAP places to a map: with ten, gap 3 of map 2
// is place 23.
int gapState(int map, double k) {
    return rt::intPart(rt::toNumber(GameLists::gameListItem(gameattr::LIST_BOOLGAP, rt::intPart(k + map * GAPS_PER_MAP))));
}

// Writes one element of a list-valued game attribute; a write past the end grows the list.
void setGameListItem(const char* name, int index, const rt::Dynamic& value) {
    if (auto a = com::brevant::behavior::Script::getGameAttribute(name).array()) a->set(index, value);
}

}  // namespace

// Leaves in _TargetFETCH the open gaps before the first locked one plus the unlocks earned but not
// yet spent: 3 open and 1 earned give 4. It counts on from the field's present value, so a recount
// has to set it to 0 first.
void Design_96_96_TIMER::tierCount(int m) {
    for (int pass = 0; pass < GAPS_PER_MAP; ++pass) {
        if (gapState(m, _TargetFETCH) == 0) {
            set("_TargetFETCH", _TargetFETCH, _TargetFETCH + (gameListNumber(gameattr::LIST_PTS, m)));
            return;
        }
        set("_TargetFETCH", _TargetFETCH, _TargetFETCH + 1);
    }
}

void Design_96_96_TIMER::nextTarget(int m) {
    // A count of 0 or 1 is the first tier, 2 to 4 the second, 5 to 7 the third, 8 or 9 the fourth;
    // from 10 on nothing is left to win.
    int tier = _TargetFETCH < 2 ? 0 : _TargetFETCH < 5 ? 1 : _TargetFETCH < 8 ? 2 : _TargetFETCH < 10 ? 3 : -1;
    if (tier < 0) {
        setGameListItem(gameattr::LIST_TARGET, m, 0);
        set("_ADDLOCKED", _ADDLOCKED, true);
        return;
    }
    setGameListItem(gameattr::LIST_TARGET, m, GameLists::gameListItem(gameattr::GameSETTINGS, tuning::TARGET_TIER1 + tier));
}

// Unlike tierCount, this leaves out earned unlocks, so it closes the target only when the gaps
// themselves are open. It too continues from the field's value, which callers set to 0 for a
// recount.
void Design_96_96_TIMER::openGapCount(int m) {
    for (int pass = 0; pass < GAPS_PER_MAP; ++pass) {
        if (gapState(m, _TargetCheck) == 0) break;
        set("_TargetCheck", _TargetCheck, _TargetCheck + 1);
    }
    if (_TargetCheck == GAPS_PER_MAP) {
        set("_ADDLOCKED", _ADDLOCKED, true);
        setGameListItem(gameattr::LIST_TARGET, m, 0);
    }
}

void Design_96_96_TIMER::_customEvent_incr() {
    set("_ChallengeCOUNTER", _ChallengeCOUNTER, _ChallengeCOUNTER + 1);
    int m = map();
    // Without a map the run's own count still rises, but no record or target is touched.
    if (m < 0) return;
    double best = gameListNumber(gameattr::LIST_HIGHSCORE, m);
    // The record goes up by one at a time: best 4 and counter 5 give 5.
    if (_ChallengeCOUNTER > best) setGameListItem(gameattr::LIST_HIGHSCORE, m, best + 1);
    if (!_ADDLOCKED) {
        double target = gameListNumber(gameattr::LIST_TARGET, m) - 1;
        setGameListItem(gameattr::LIST_TARGET, m, target);
        // A target of 1 falls to 0 here: the map earns one unlock, and the recount, which now
        // includes it, picks the next target. The map select later turns the unlock into an open
        // gap.
        if (target < 1) {
            setGameListItem(gameattr::LIST_PTS, m, gameListNumber(gameattr::LIST_PTS, m) + 1);
            set("_TargetFETCH", _TargetFETCH, 0);
            tierCount(m);
            nextTarget(m);
        }
    }
    set("_TargetCheck", _TargetCheck, 0);
    openGapCount(m);
}

void Design_96_96_TIMER::_customEvent_recheck() {
    set("_TargetCheck", _TargetCheck, 0);
    if (int m = map(); m >= 0) openGapCount(m);
}

void Design_96_96_TIMER::describe(rt::ClassBuilder<Design_96_96_TIMER>& c) {
    using T = Design_96_96_TIMER;
    // The first name of an attribute is the one the set calls above pass, so renaming a field
    // means changing both places.
    c.name("scripts.Design_96_96_TIMER")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_TrickTimer", "TrickTimer", &T::_TrickTimer)
        .attribute("_TIMERisON", "TIMER_isON", &T::_TIMERisON)
        .attribute("_DefaultTrickTimer", "Default_TrickTimer", &T::_DefaultTrickTimer)
        .attribute("_DROP", "DROP", &T::_DROP)
        .attribute("_TrickAsterix", "Trick_Asterix", &T::_TrickAsterix)
        .attribute("_startTrick", "start_Trick", &T::_startTrick)
        .attribute("_RotSIDE", "RotSIDE", &T::_RotSIDE)
        .attribute("_ChallengeSTATE", "Challenge_STATE", &T::_ChallengeSTATE)
        .attribute("_startTileHEIGHT", "start_TileHEIGHT", &T::_startTileHEIGHT)
        .attribute("_CurrentTileHEIGHT", "Current_TileHEIGHT", &T::_CurrentTileHEIGHT)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_isGrounded", "isGrounded", &T::_isGrounded)
        .attribute("_MANUAL", "MANUAL", &T::_MANUAL)
        .attribute("_isGrinding", "isGrinding", &T::_isGrinding)
        .attribute("_land", "land", &T::_land)
        .attribute("_JUMPON", "JUMP_ON", &T::_JUMPON)
        .attribute("_JUMPOVER", "JUMP_OVER", &T::_JUMPOVER)
        .attribute("_MemoryHEIGHT", "Memory_HEIGHT", &T::_MemoryHEIGHT)
        .attribute("_RandomChallenge", "Random_Challenge", &T::_RandomChallenge)
        .attribute("_ChallengeCOUNTER", "Challenge_COUNTER", &T::_ChallengeCOUNTER)
        .attribute("_TransTYPE", "TransTYPE", &T::_TransTYPE)
        .attribute("_CurrentRailID", "Current_RailID", &T::_CurrentRailID)
        .attribute("_GAPON", "GAP_ON", &T::_GAPON)
        .attribute("_TURNOFF", "TURNOFF", &T::_TURNOFF)
        .attribute("_MapNumber", "Map_Number", &T::_MapNumber)
        .attribute("_TargetNUM", "Target_NUM", &T::_TargetNUM)
        .attribute("_TargetFETCH", "Target_FETCH", &T::_TargetFETCH)
        .attribute("_ADDLOCKED", "ADD_LOCKED", &T::_ADDLOCKED)
        .attribute("_TargetCOUNTER", "Target_COUNTER", &T::_TargetCOUNTER)
        .attribute("_TargetCheck", "TargetCheck", &T::_TargetCheck)
        .attribute("_canMANUAL", "canMANUAL", &T::_canMANUAL)
        .attribute("_LASTChallengeCounter", "LAST_ChallengeCounter", &T::_LASTChallengeCounter)
        .attribute("_STATELOCK", "STATE_LOCK", &T::_STATELOCK)
        .attribute("_TIMERLock", "TIMER_Lock", &T::_TIMERLock)
        .attribute("_TIMERJumpON", "TIMER_JumpON", &T::_TIMERJumpON)
        .attribute("_ListForceRun", "List_ForceRun", &T::_ListForceRun)
        .attribute("_NUMFroceRun", "NUM_FroceRun", &T::_NUMFroceRun)
        .event(msg::TURNOFF, &T::_customEvent_turnoff)
        .event(msg::JUMP, &T::_customEvent_jump)
        .event(msg::MANUAL, &T::_customEvent_manual)
        .event(msg::PRELAND, &T::_customEvent_preland)
        .event(msg::LAND, &T::_customEvent_land)
        .event(msg::INCR, &T::_customEvent_incr)
        .event(msg::RECHECK, &T::_customEvent_recheck)
        .event(msg::DROP, &T::_customEvent_drop)
        .event(msg::BAIL, &T::_customEvent_bail);
}

}  // namespace scripts
