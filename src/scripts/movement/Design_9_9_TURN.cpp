#include "scripts/movement/Design_9_9_TURN.h"
#include "scripts/GameConstants.h"

#include <cmath>

#include "runtime/ClassBuilder.h"
#include "scripts/movement/Angles.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "scripts/TuningIndex.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {

using com::brevant::behavior::ActorScript;

bool within(double lo, double x, double hi) { return lo <= x && x <= hi; }

// The other side of the board; no text for anything else.
std::string otherSide(const std::string& side) {
    if (side == "front") return "back";
    if (side == "back") return "front";
    return {};
}

}  // namespace

Design_9_9_TURN::Design_9_9_TURN(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

void Design_9_9_TURN::init() {
    set("_maxSpeed", _maxSpeed, setting(tuning::MAX_SPEED));
    set("_TransPHYSIC", _TransPHYSIC, setting(tuning::TRANS_PHYSIC));
    set("_TurnSpeed", _TurnSpeed, setting(tuning::TURN_SPEED));
    set("_minTurnSpeed", _minTurnSpeed, setting(tuning::MIN_TURN_SPEED));
    set("_RotationMOD", _RotationMOD, setting(tuning::ROTATION_MOD));
    set("_RotationMODAIR", _RotationMODAIR, setting(tuning::ROTATION_MOD_AIR));
    set("_BailAngleRATIO", _BailAngleRATIO, setting(tuning::BAIL_ANGLE_RATIO));
    set("_txtBAILSide", _txtBAILSide, "front");
    set("_listPhysTurnAngle", _listPhysTurnAngle, rt::Array::make());
    for (int a : {20, 160, 200, 340, 70, 110, 250, 290}) _listPhysTurnAngle->push(a);
    everyStep(&Design_9_9_TURN::step);
}

void Design_9_9_TURN::_customEvent_drop() {
    if (_NOLLIE && !_SWITCHSTANCE) set("_NOLLIE", _NOLLIE, false);
    if (_isFAKIE) {
        set("_isFAKIE", _isFAKIE, false);
        set("_SWITCHSTANCE", _SWITCHSTANCE, !_SWITCHSTANCE);
    }
}

double Design_9_9_TURN::angle(int i) const {
    return _listPhysTurnAngle ? rt::toNumber(_listPhysTurnAngle->get(i)) : 0;
}

void Design_9_9_TURN::step() {
    stanceAndPressures();
    set("_isGrounded", _isGrounded, flag(attr::physic::isGrounded));
    set("_SPEED", _SPEED, num(attr::speed::SPEED));
    set("_SLOWALL", _SLOWALL, flag(attr::speed::SLOWALL));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
    set("_SLOWtextState", _SLOWtextState, text(attr::speed::textSLOW));
    set("_land", _land, flag(attr::physic::land));
    set("_INPUTSTATE", _INPUTSTATE, num(attr::input::INPUTState));
    auto deadZone = [this](double p) { return p > _AnalogSTART ? (p - _AnalogSTART) / (1 - _AnalogSTART) : 0; };
    set("_LeftPressure", _LeftPressure, deadZone(_LeftPressure));
    set("_RightPressure", _RightPressure, deadZone(_RightPressure));
    turnRate();
    stanceControls();
    steer();
    set("_DIRECTION", _DIRECTION, Angles::zeroBeyond(_DIRECTION, 360));
    // Without a top speed there is no ratio to pull by.
    set("_SpeedRatio", _SpeedRatio, _maxSpeed != 0 ? 1 - _SPEED / _maxSpeed : 0);
    rampPull();
    directionUpkeep();
    if (_landbool) landingCheck();
    airAndDisplay();
}

void Design_9_9_TURN::stanceAndPressures() {
    if (flag(attr::physic::isBAILING) || flag(attr::physic::BAILEND)) {
        set("_LeftPressure", _LeftPressure, 0);
        set("_RightPressure", _RightPressure, 0);
        if (_CHANGESTANCE) {
            set("_CHANGESTANCE", _CHANGESTANCE, false);
            set("_NUMChangeStance", _NUMChangeStance, 0);
        }
    } else if (_CHANGESTANCE) {
        write(attr::input::INPUTState, 0);
        set("_LeftPressure", _LeftPressure, 0);
        set("_RightPressure", _RightPressure, 0);
        set("_NUMChangeStance", _NUMChangeStance, _NUMChangeStance + 1);
        if (_NUMChangeStance > 30) {
            set("_NUMChangeStance", _NUMChangeStance, 0);
            set("_CHANGESTANCE", _CHANGESTANCE, false);
            set("_SWITCHSTANCE", _SWITCHSTANCE, !_SWITCHSTANCE);
        }
    } else {
        set("_LeftPressure", _LeftPressure, num(attr::input::LeftPressure));
        set("_RightPressure", _RightPressure, num(attr::input::RightPressure));
        set("_AnalogSTART", _AnalogSTART, num(attr::input::AnalogSensitivity) / 100);
    }
}

void Design_9_9_TURN::turnRate() {
    // A top speed of 0 would divide by zero: the rate is then the top-speed rate.
    if (_maxSpeed > _SPEED && _maxSpeed != 0)
        set("_TurnRatio", _TurnRatio, _TurnSpeed - (_TurnSpeed - _minTurnSpeed) * _SPEED / _maxSpeed);
    else set("_TurnRatio", _TurnRatio, _minTurnSpeed);
    if (!_SLOWALL) {
        if (_SPEED <= 0) set("_TurnRatio", _TurnRatio, 3);
        else if (_SPEED < 15) set("_TurnRatio", _TurnRatio, _SPEED / 15 * 3);
    }
    bool reduced = _isFAKIE || _NOLLIE || flag(attr::physic::MANUAL) || flag(attr::physic::DUCKING);
    if (reduced && !flag(attr::speed::PUSHALL)) set("_TurnRatio", _TurnRatio, _TurnRatio / 1.5);
}

// On the ground, not landing, not in a manual, not standing beside the board and not in free roam.
bool Design_9_9_TURN::standingStill() const {
    return _isGrounded && !_land && !flag(attr::physic::MANUAL) && !flag(attr::speed::ONSPOT) &&
           !flag(attr::input::GHOST);
}

void Design_9_9_TURN::stanceControls() {
    if (_INPUTSTATE == 14 && standingStill()) {
        if (_isFAKIE) {
            set("_SWITCHSTANCE", _SWITCHSTANCE, !_SWITCHSTANCE);
            set("_isFAKIE", _isFAKIE, false);
        }
        set("_NOLLIE", _NOLLIE, !_NOLLIE);
    }
    if (_INPUTSTATE == 4 && standingStill()) {
        set("_SwitchingStanceTIMER", _SwitchingStanceTIMER, _SwitchingStanceTIMER + 1);
        if (_SwitchingStanceTIMER > 45) {
            write(attr::input::INPUTState, 0);
            set("_SwitchingStanceTIMER", _SwitchingStanceTIMER, 0);
            set("_CHANGESTANCE", _CHANGESTANCE, true);
            if (_NOLLIE) set("_NOLLIE", _NOLLIE, false);
        }
    } else {
        set("_SwitchingStanceTIMER", _SwitchingStanceTIMER, 0);
    }
    if (_isFAKIE) {
        set("_FakieTIMER", _FakieTIMER, _FakieTIMER + 1);
        if (_FakieTIMER > 20 && !flag(attr::physic::MANUAL)) {
            set("_FakieTIMER", _FakieTIMER, 0);
            set("_SWITCHSTANCE", _SWITCHSTANCE, !_SWITCHSTANCE);
            set("_isFAKIE", _isFAKIE, false);
            set("_NOLLIE", _NOLLIE, !_NOLLIE);
        }
    } else if (_FakieTIMER != 0) {
        set("_FakieTIMER", _FakieTIMER, 0);
    }
}

void Design_9_9_TURN::steer() {
    if (!_isGrounded || (_SLOWALL && _SLOWtextState != "slow_end")) return;
    double t = _TurnRatio;
    if (flag(attr::input::FASTROT)) t = setting(tuning::FAST_ROTATION) * _TurnRatio;
    if (_LeftPressure > 0) set("_DIRECTION", _DIRECTION, _DIRECTION - (t * _LeftPressure));
    else if (_RightPressure > 0) set("_DIRECTION", _DIRECTION, _DIRECTION + (t * _RightPressure));
}

void Design_9_9_TURN::rampPull() {
    if (!_isGrounded || _TransTYPE == NONE_TEXT || _SLOWALL) return;
    const double r = _SpeedRatio * _TransPHYSIC;
    const double a0 = angle(0), a1 = angle(1), a2 = angle(2), a3 = angle(3);
    const double a4 = angle(4), a5 = angle(5), a6 = angle(6), a7 = angle(7);
    if (_TransTYPE == "left") {
        if (between(a0, _DIRECTION, a1)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(-a1, _DIRECTION, -a0)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (between(a2, _DIRECTION, a3)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (between(-a3, _DIRECTION, -a2)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
    } else if (_TransTYPE == "right") {
        if (between(a2, _DIRECTION, a3)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(a0, _DIRECTION, a1)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (between(-a3, _DIRECTION, -a2)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (between(-a1, _DIRECTION, -a0)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
    } else if (_TransTYPE == "down") {
        if (_DIRECTION > a7) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(-a4, _DIRECTION, a4)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(a5, _DIRECTION, a6)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (_DIRECTION < -a7) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(-a6, _DIRECTION, -a5)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
    } else if (_TransTYPE == "up") {
        if (between(a5, _DIRECTION, a6)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (between(-a4, _DIRECTION, a4)) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (_DIRECTION > a7) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
        else if (between(-a6, _DIRECTION, -a5)) set("_DIRECTION", _DIRECTION, _DIRECTION + r);
        else if (_DIRECTION < -a7) set("_DIRECTION", _DIRECTION, _DIRECTION - r);
    }
}

void Design_9_9_TURN::directionUpkeep() {
    set("_DIRECTION", _DIRECTION, Angles::zeroBeyond(_DIRECTION, 360));
    if (_TransTYPE != NONE_TEXT && _SPEED < 0 && !_SLOWALL && !_land && !flag(attr::input::GHOST)) {
        write(attr::speed::SPEED, 1);
        set("_isFAKIE", _isFAKIE, !_isFAKIE);
        // Facing up the ramp: turn round to face down it.
        if (_TransTYPE == "left") {
            if (between(-90, _DIRECTION, 90)) set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
            else if (_DIRECTION < -270) set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
            else if (_DIRECTION > 270) set("_DIRECTION", _DIRECTION, _DIRECTION - 180);
        } else if (_TransTYPE == "right") {
            if (between(90, _DIRECTION, 270)) set("_DIRECTION", _DIRECTION, _DIRECTION - 180);
            else if (between(-270, _DIRECTION, -90)) set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
        } else if (_TransTYPE == "down") {
            if (between(-180, _DIRECTION, 0)) set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
            else if (between(180, _DIRECTION, 360)) set("_DIRECTION", _DIRECTION, _DIRECTION - 180);
        } else if (_TransTYPE == "up") {
            if (between(0, _DIRECTION, 180)) set("_DIRECTION", _DIRECTION, _DIRECTION - 180);
            else if (between(-360, _DIRECTION, -180)) set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
        }
    }
    if (_isFAKIE && text(attr::anim::ActorSTATE) == "duck") {
        set("_isFAKIE", _isFAKIE, false);
        set("_NOLLIE", _NOLLIE, true);
        set("_SWITCHSTANCE", _SWITCHSTANCE, !_SWITCHSTANCE);
    }
}

void Design_9_9_TURN::landingCheck() {
    const double d = _DIRECTION;
    set("_landbool", _landbool, false);
    if (within(0, d, 90) || within(-360, d, -270)) set("_PIE", _PIE, 1);
    else if (within(90, d, 180) || within(-270, d, -180)) set("_PIE", _PIE, 2);
    else if (within(-90, d, 0) || within(270, d, 360)) set("_PIE", _PIE, 3);
    else if (within(180, d, 270) || within(-180, d, -90)) set("_PIE", _PIE, 4);
    set("_ROTATION", _ROTATION, Angles::wrapOnceOutside(_ROTATION, d - 360, d + 360));
    double limit = num(attr::speed::SPEEDLIMIT);
    // Without a speed limit the speed does not narrow the window.
    set("_BAILAngle", _BAILAngle, limit != 0 ? 70 - _BailAngleRATIO * _SPEED / limit : 70);
    if (_TransTYPE != NONE_TEXT && !_STUCKLAND) {
        set("_BAILAngle", _BAILAngle, 15);
    } else {
        set("_STUCKLAND", _STUCKLAND, false);
        if (_BAILAngle < 15) set("_BAILAngle", _BAILAngle, 15);
        else if (_BAILAngle > 60) set("_BAILAngle", _BAILAngle, 60);
    }
    char rampCase = 0;
    if (_TransTYPE == NONE_TEXT) {
        rampCase = 'N';
    } else {
        static const char* const cases[4] = {"ACBD", "DBCA", "BADC", "CDAB"};
        int row = _TransTYPE == "right" ? 0 : _TransTYPE == "left" ? 1 : _TransTYPE == "down" ? 2
                  : _TransTYPE == "up"  ? 3
                                        : -1;
        int pie = rt::intPart(_PIE);
        if (row >= 0 && pie >= 1 && pie <= 4) rampCase = cases[row][pie - 1];
    }
    if (rampCase) {
        if (rampCase == 'C' || rampCase == 'D') set("_UPHILL", _UPHILL, true);
        if (rampCase != 'N') {
            double e = 0;
            auto pick = [&](double a, double b, double c, double dd) {
                e = rampCase == 'A' ? a : rampCase == 'B' ? b : rampCase == 'C' ? c : dd;
            };
            if (within(0, d, 90)) pick(d, std::abs(d - 90), d + 90, std::abs(d - 180));
            else if (within(-360, d, -270)) pick(d + 360, std::abs(d + 270), d + 450, std::abs(d + 180));
            else if (within(90, d, 180)) pick(d - 90, std::abs(d - 180), d, std::abs(d - 270));
            else if (within(-270, d, -180)) pick(d + 270, std::abs(d + 180), d + 360, std::abs(d + 90));
            else if (within(-90, d, 0)) pick(d + 90, std::abs(d), d + 180, std::abs(d - 90));
            else if (within(270, d, 360)) pick(d - 270, std::abs(d - 360), d - 180, std::abs(d - 450));
            else if (within(180, d, 270)) pick(d - 180, std::abs(d - 270), d - 90, std::abs(d - 360));
            else if (within(-180, d, -90)) pick(d + 180, std::abs(d + 90), d + 270, std::abs(d));
            set("_ExtraDIR", _ExtraDIR, e);
        }
        windowsHold(rampCase);
    }
    if (!_CANLAND) {
        tell("PHYSIC", msg::BAIL);
        write(attr::physic::txtBAILType, "Bad Angle");
        return;
    }
    set("_CANLAND", _CANLAND, false);
    set("_ROTATION", _ROTATION, Angles::wrapOnceAtOrOutside(_ROTATION, -360, 360));
    if (_UPHILL) {
        set("_UphillOFFSET", _UphillOFFSET, std::abs(std::abs(_DIRECTION) - std::abs(_ROTATION)));
        if (_UphillOFFSET > 180) set("_UphillOFFSET", _UphillOFFSET, 180);
        write(attr::speed::SPEED, _SPEED - (_UphillOFFSET / 180) * _SPEED);
        set("_UPHILL", _UPHILL, false);
    }
    set("_DIRECTION", _DIRECTION, _ROTATION);
    if (_180AIR) {
        write(attr::timer::RotSIDE, "yes");
        write(attr::gap::RotSIDE, "yes");
        stanceAfterBackwardsLanding();
        set("_180AIR", _180AIR, false);
        set("_DIRECTION", _DIRECTION, _DIRECTION + 180);
        set("_DIRECTION", _DIRECTION, Angles::wrapOnceAbove(_DIRECTION, 360));
    } else if (_NOLLIE && !_SWITCHSTANCE) {
        set("_NOLLIE", _NOLLIE, false);
    }
}

bool Design_9_9_TURN::windowsHold(char rampCase) {
    const double d = _DIRECTION, r = _ROTATION, ba = _BAILAngle, e = _ExtraDIR;
    const double centres[5] = {d, d + 360, d - 360, d + 180, d - 180};
    for (int i = 0; i < 5; ++i) {
        const double c = centres[i];
        bool holds;
        if (rampCase == 'N') holds = between(c - ba, r, c + ba);
        else if (rampCase == 'A' || rampCase == 'C') holds = between(c - ba - e, r, c + ba);
        else holds = between(c - ba, r, c + ba + e);
        if (!holds) continue;
        set("_CANLAND", _CANLAND, true);
        if (i >= 3) set("_180AIR", _180AIR, true);
        return true;
    }
    return false;
}

void Design_9_9_TURN::stanceAfterBackwardsLanding() {
    auto manual = [this](double bumper) {
        return num(attr::physic::BUMPERState) == bumper && flag(attr::physic::MANUAL);
    };
    if (_SWITCHSTANCE) {
        if (manual(3)) {
            set("_NOLLIE", _NOLLIE, true);
            set("_SWITCHSTANCE", _SWITCHSTANCE, false);
            write(attr::physic::MANUALtext, "nose");
        } else if (_NOLLIE) {
            set("_NOLLIE", _NOLLIE, false);
            set("_SWITCHSTANCE", _SWITCHSTANCE, false);
        } else {
            set("_SWITCHSTANCE", _SWITCHSTANCE, false);
        }
    } else if (manual(3)) {
        set("_NOLLIE", _NOLLIE, false);
        set("_SWITCHSTANCE", _SWITCHSTANCE, true);
        write(attr::physic::MANUALtext, "tail");
    } else if (manual(2)) {
        write(attr::physic::FAKIEDROP, true);
        set("_NOLLIE", _NOLLIE, true);
        set("_SWITCHSTANCE", _SWITCHSTANCE, true);
    } else {
        set("_NOLLIE", _NOLLIE, true);
        set("_SWITCHSTANCE", _SWITCHSTANCE, true);
    }
}

void Design_9_9_TURN::airAndDisplay() {
    const bool goofy = gameFlag(gameattr::GOOFY);
    if (!_isGrounded) {
        if (!_dircheck) {
            set("_dircheck", _dircheck, true);
            set("_ROTATION", _ROTATION, _DIRECTION);
        }
        if (!flag(attr::grind::isGrinding)) {
            if (flag(attr::input::FASTROT)) {
                set("_RotationMODAIR", _RotationMODAIR, 2 - std::abs(_ROTATION - _DIRECTION) / 360);
                if (_RotationMODAIR < 1) set("_RotationMODAIR", _RotationMODAIR, 1);
            } else {
                set("_RotationMODAIR", _RotationMODAIR, 1);
            }
            if (_LeftPressure > 0) set("_ROTATION", _ROTATION, _ROTATION - (_RotationMODAIR * _RotationMOD * _LeftPressure));
            else if (_RightPressure > 0) set("_ROTATION", _ROTATION, _ROTATION + (_RotationMODAIR * _RotationMOD * _RightPressure));
        } else if (_RotationMODAIR != 1) {
            set("_RotationMODAIR", _RotationMODAIR, 1);
        }
        const double d = _DIRECTION;
        if (within(d - 180, _ROTATION, d)) set("_txtBAILSide", _txtBAILSide, "front");
        else if (d - 360 <= _ROTATION && _ROTATION < d - 180) set("_txtBAILSide", _txtBAILSide, "back");
        else if (d - 540 <= _ROTATION && _ROTATION < d - 360) set("_txtBAILSide", _txtBAILSide, "front");
        else if (d - 720 <= _ROTATION && _ROTATION < d - 540) set("_txtBAILSide", _txtBAILSide, "back");
        else if (d < _ROTATION && _ROTATION <= d + 180) set("_txtBAILSide", _txtBAILSide, "back");
        else if (d + 180 < _ROTATION && _ROTATION <= d + 360) set("_txtBAILSide", _txtBAILSide, "front");
        else if (d + 360 < _ROTATION && _ROTATION <= d + 540) set("_txtBAILSide", _txtBAILSide, "back");
        else if (d + 540 < _ROTATION && _ROTATION <= d + 720) set("_txtBAILSide", _txtBAILSide, "front");
        auto swapSide = [this] {
            std::string other = otherSide(_txtBAILSide);
            if (!other.empty()) set("_txtBAILSide", _txtBAILSide, other);
        };
        if (_SWITCHSTANCE) swapSide();
        if (goofy) swapSide();
        double index = roundHalfUp(_ROTATION / 11.25);
        if (_ROTATION > 720) index -= 64;
        else if (_ROTATION > 360) index -= 32;
        else if (_ROTATION < -720) index += 64;
        else if (_ROTATION < -360) index += 32;
        set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, index);
        set("_SHADOWDirection", _SHADOWDirection, _DIRECTIONDISPLAY);
    } else {
        set("_dircheck", _dircheck, false);
        if (flag(attr::input::GHOST)) set("_DIRECTION", _DIRECTION, num(attr::input::GhostDirection));
        set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, roundHalfUp(_DIRECTION / 11.25));
        set("_SHADOWDirection", _SHADOWDirection, _DIRECTIONDISPLAY);
    }
    if (_DIRECTIONDISPLAY < 0) set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, _DIRECTIONDISPLAY + 32);
    if (_DIRECTIONDISPLAY == 32) set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, 0);
    if (_isFAKIE) set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, _DIRECTIONDISPLAY + (_DIRECTIONDISPLAY < 16 ? 16 : -16));
    if (goofy) {
        if (within(0, _DIRECTIONDISPLAY, 8)) set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, 8 - _DIRECTIONDISPLAY);
        else if (8 < _DIRECTIONDISPLAY && _DIRECTIONDISPLAY <= 32) set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, 40 - _DIRECTIONDISPLAY);
    }
}

void Design_9_9_TURN::describe(rt::ClassBuilder<Design_9_9_TURN>& c) {
    using T = Design_9_9_TURN;
    c.name("scripts.Design_9_9_TURN")
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_LeftPressure", "Left_Pressure", &T::_LeftPressure)
        .attribute("_RightPressure", "Right_Pressure", &T::_RightPressure)
        .attribute("_AnalogSTART", "Analog_START", &T::_AnalogSTART)
        .attribute("_TurnSpeed", "Turn_Speed", &T::_TurnSpeed)
        .attribute("_maxSpeed", "max_Speed", &T::_maxSpeed)
        .attribute("_minTurnSpeed", "minTurn_Speed", &T::_minTurnSpeed)
        .attribute("_SPEED", "SPEED", &T::_SPEED)
        .attribute("_TurnRatio", "Turn_Ratio", &T::_TurnRatio)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_DIRECTION", "DIRECTION", &T::_DIRECTION)
        .attribute("_SLOWALL", "SLOW_ALL", &T::_SLOWALL)
        .attribute("_TransDirectionRATIO", "TransDirection_RATIO", &T::_TransDirectionRATIO)
        .attribute("_isGrounded", "isGrounded", &T::_isGrounded)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_SLOWtextState", "SLOW_textState", &T::_SLOWtextState)
        .attribute("_TransPHYSIC", "Trans_PHYSIC", &T::_TransPHYSIC)
        .attribute("_SpeedRatio", "Speed_Ratio", &T::_SpeedRatio)
        .attribute("_listPhysTurnAngle", "list_PhysTurnAngle", &T::_listPhysTurnAngle)
        .attribute("_isFAKIE", "isFAKIE", &T::_isFAKIE)
        .attribute("_test", "test", &T::_test)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_DIRECTIONDISPLAY", "DIRECTION_DISPLAY", &T::_DIRECTIONDISPLAY)
        .attribute("_PartIMGX", "PartIMG_X", &T::_PartIMGX)
        .attribute("_PartIMGY", "PartIMG_Y", &T::_PartIMGY)
        .attribute("_ROTATION", "ROTATION", &T::_ROTATION)
        .attribute("_dircheck", "dir_check", &T::_dircheck)
        .attribute("_land", "land", &T::_land)
        .attribute("_landbool", "land_bool", &T::_landbool)
        .attribute("_BAILAngle", "BAILAngle", &T::_BAILAngle)
        .attribute("_CANLAND", "CAN_LAND", &T::_CANLAND)
        .attribute("_ExtraDIR", "ExtraDIR", &T::_ExtraDIR)
        .attribute("_PIE", "PIE", &T::_PIE)
        .attribute("_180AIR", "180AIR", &T::_180AIR)
        .attribute("_TRANSSpeedRatio", "TRANS_SpeedRatio", &T::_TRANSSpeedRatio)
        .attribute("_UPHILL", "UPHILL", &T::_UPHILL)
        .attribute("_UphillOFFSET", "Uphill_OFFSET", &T::_UphillOFFSET)
        .attribute("_INPUTSTATE", "INPUT_STATE", &T::_INPUTSTATE)
        .attribute("_NOLLIE", "NOLLIE", &T::_NOLLIE)
        .attribute("_FakieTIMER", "Fakie_TIMER", &T::_FakieTIMER)
        .attribute("_RotationMOD", "Rotation_MOD", &T::_RotationMOD)
        .attribute("_SwitchingStanceTIMER", "SwitchingStance_TIMER", &T::_SwitchingStanceTIMER)
        .attribute("_BailAngleRATIO", "BailAngle_RATIO", &T::_BailAngleRATIO)
        .attribute("_txtBAILSide", "txt_BAIL_Side", &T::_txtBAILSide)
        .attribute("_FakieTIMERMAX", "Fakie_TIMER_MAX", &T::_FakieTIMERMAX)
        .attribute("_RotationMODAIR", "Rotation_MOD_AIR", &T::_RotationMODAIR)
        .attribute("_CHANGESTANCE", "CHANGESTANCE", &T::_CHANGESTANCE)
        .attribute("_NUMChangeStance", "NUM_ChangeStance", &T::_NUMChangeStance)
        .attribute("_STUCKLAND", "STUCKLAND", &T::_STUCKLAND)
        .attribute("_SHADOWDirection", "SHADOW_Direction", &T::_SHADOWDirection)
        .event(msg::DROP, &T::_customEvent_drop);
}

}  // namespace scripts
