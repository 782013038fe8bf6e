#include "scripts/animation/Design_49_49_ANIM.h"

#include <cmath>

#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "com/brevant/models/Actor.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "scripts/GameAttributes.h"
#include "scripts/TuningIndex.h"
#include "scripts/GameMessages.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

const char* const LEANS[] = {"lowleft", "medleft", "highleft", "noriding", "lowright", "medright", "highright"};

// Number parts of a frame key, written as the runtime writes numbers.
std::string numberText(double v) { return rt::floatToText(v); }

// The entry of a frame map held by a game attribute, when it is an image.
Design_49_49_ANIM::Image frameOf(const char* map, const std::string& key) {
    auto frames = Script::getGameAttribute(map).stringMap();
    if (!frames) return nullptr;
    return frames->get(key).objectAs<platform::media::BitmapData>();
}

// A new image instance showing the picture (nothing when it is null).
Design_49_49_ANIM::Instance instanceOf(const Design_49_49_ANIM::Image& picture) {
    return BitmapWrapper::fromImage(picture);
}

double settingsEntry(int index) {
    auto list = Script::getGameAttribute(gameattr::GameSETTINGS).array();
    if (!list || index >= list->length()) return 0;
    return rt::toNumber(list->get(index));
}
}  // namespace

Design_49_49_ANIM::Design_49_49_ANIM(rt::Ref<rt::Object> owner) : TrickScript(std::move(owner)) {
    set("_listAnimair", _listAnimair, airNames());
    set("_listAnimflat", _listAnimflat, groundNames("flat_none_"));
    set("_listAnimtransdown", _listAnimtransdown, groundNames("trans_down_"));
    set("_listAnimtransleft", _listAnimtransleft, groundNames("trans_left_"));
    set("_listAnimtransright", _listAnimtransright, groundNames("trans_right_"));
    set("_listAnimtransup", _listAnimtransup, groundNames("trans_up_"));
}

rt::Ref<rt::Array> Design_49_49_ANIM::airNames() {
    auto list = rt::Array::make();
    for (const char* n : {"fall0", "fall1", "fall2", "hang0", "hang1", "jump0", "jump1", "jump2", "noljump0",
                          "noljump1", "noljump2"})
        list->push(std::string("air_none_") + n);
    return list;
}

rt::Ref<rt::Array> Design_49_49_ANIM::groundNames(const std::string& prefix) {
    struct State {
        const char* word;
        bool lean;
        int first, last;
    };
    static const State STATES[] = {
        {"bslow", false, 0, 3}, {"bslowcycle", false, 3, 3}, {"bslowend", false, 0, 3}, {"fslow", false, 0, 3},
        {"fslowcycle", false, 3, 3}, {"fslowend", false, 0, 3}, {"push", false, 0, 5},  {"pushback", false, 0, 1},
        {"pushend", false, 0, 4}, {"pushhold", false, 0, 3},   {"ride", true, 0, 0},     {"duck", true, 0, 2},
        {"land", true, 0, 2},     {"landend", true, 0, 2},     {"nolduck", true, 0, 2},  {"nolride", true, 0, 0},
        {"stance", false, 0, 2},
    };
    auto list = rt::Array::make();
    for (const State& s : STATES) {
        if (!s.lean) {
            for (int f = s.first; f <= s.last; ++f) list->push(prefix + s.word + std::to_string(f));
            continue;
        }
        for (const char* lean : LEANS)
            for (int f = s.first; f <= s.last; ++f) list->push(prefix + s.word + lean + std::to_string(f));
    }
    return list;
}

bool Design_49_49_ANIM::goofy() { return gameFlag(gameattr::GOOFY); }

void Design_49_49_ANIM::init() {
    Script::setGameAttribute(gameattr::GOOFY, rt::Dynamic(rt::Dynamic(settingsEntry(tuning::STANCE)).toInt() != 0));
    set("_PlayerSCALE", _PlayerSCALE, settingsEntry(tuning::SKATER_SCALE));
    set("_PLAYEROFFSETX", _PLAYEROFFSETX, _PlayerSCALE * 0.01 * 40);
    set("_PLAYEROFFSETY", _PLAYEROFFSETY, _PlayerSCALE * 0.01 * 63);
    set("_ActorSTATE", _ActorSTATE, std::string("ride"));
    everyStep(&Design_49_49_ANIM::step);
}

void Design_49_49_ANIM::_customEvent_clear() {
    set("_DISPLAYBOARD", _DISPLAYBOARD, false);
    if (_IMGBoardIsATTACH) {
        set("_IMGBoardIsATTACH", _IMGBoardIsATTACH, false);
        if (_InstImgBoard) Script::removeImage(_InstImgBoard);
    }
    set("_boardYOffset", _boardYOffset, 0.0);
}

void Design_49_49_ANIM::onUpdate(double, const rt::Dynamic&) {
    // The whole-pixel position, as every other reader of the skater's place takes it.
    double x = body() ? body()->getX() : 0;
    double y = body() ? body()->getY() : 0;
    project(x, y);
    board(x, y);
    copyStates();
    lean();
    goofyRamp();
    stateChain();
    airborne();
    frameNumber();
    overrides();
    bail();
    composeKey();
    showFrame();
}

void Design_49_49_ANIM::project(double x, double y) {
    set("_HEIGHT", _HEIGHT, num(attr::physic::HEIGHT));
    set("_POSX", _POSX, (x - y) + gameNumber(gameattr::Scene_Height) * 32);
    set("_POSY", _POSY, (x + y) * 0.5 - _HEIGHT);
    bool g = goofy();
    double offset = (!flag(attr::grind::isGrinding) && g) ? 40 : 33;
    set("_PLAYEROFFSETX", _PLAYEROFFSETX, _PlayerSCALE * 0.01 * offset);
    set("_IMGPOSX", _IMGPOSX, g ? _POSX + _PLAYEROFFSETX : _POSX - _PLAYEROFFSETX);
    set("_IMGPOSY", _IMGPOSY, _POSY - _PLAYEROFFSETY);
}

void Design_49_49_ANIM::board(double x, double y) {
    if (_IMGBoardIsATTACH) {
        set("_IMGBoardIsATTACH", _IMGBoardIsATTACH, false);
        if (_InstImgBoard) Script::removeImage(_InstImgBoard);
    }
    if (!_DISPLAYBOARD) return;
    set("_txtboardFLIP", _txtboardFLIP, text(attr::tricks::TextFlipRotation));
    set("_txtboardDIR", _txtboardDIR, text(attr::tricks::TextDirection));
    set("_txtboardANGLE", _txtboardANGLE, text(attr::tricks::TextFlipAngle));
    // The board rises the more it stands on edge; an unknown angle keeps the last lift.
    const std::string& a = _txtboardANGLE;
    if (a == "_a0" || a == "_a6") set("_boardYOffset", _boardYOffset, 8.0);
    else if (a == "_a1" || a == "_a5") set("_boardYOffset", _boardYOffset, 5.0);
    else if (a == "_a2" || a == "_a4") set("_boardYOffset", _boardYOffset, 3.0);
    else if (a == "_a3") set("_boardYOffset", _boardYOffset, 0.0);
    set("_boardIMGPOSY", _boardIMGPOSY, (x + y) * 0.5 - num(attr::tricks::StartHeight) - _boardYOffset);
    set("_CurrentBOARD", _CurrentBOARD, _txtboardFLIP + _txtboardANGLE + _txtboardDIR);
    set("_imgAnimBoard", _imgAnimBoard, frameOf(gameattr::MAP_BoardAnim, _CurrentBOARD));
    set("_InstImgBoard", _InstImgBoard, instanceOf(_imgAnimBoard));
    bool g = goofy();
    _InstImgBoard->scaleX = g ? -1.3 : 1.3;
    _InstImgBoard->scaleY = 1.3;
    int bx = rt::intPart(g ? _IMGPOSX - 25 : _IMGPOSX + 25);
    int by = rt::intPart(_boardIMGPOSY - 30);
    Script::attachImageToLayer(_InstImgBoard, 0, "0", bx, by, 1);
    set("_IMGBoardIsATTACH", _IMGBoardIsATTACH, true);
}

void Design_49_49_ANIM::copyStates() {
    set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, num(attr::turn::DIRECTIONDISPLAY));
    set("_AnalogAsNUM", _AnalogAsNUM, num(attr::turn::RightPressure) - num(attr::turn::LeftPressure));
    set("_isFAKIE", _isFAKIE, flag(attr::turn::isFAKIE));
    set("_SWITCHSTANCE", _SWITCHSTANCE, flag(attr::turn::SWITCHSTANCE));
    set("_PUSHFrame", _PUSHFrame, num(attr::speed::PUSHTimer) / 5);
    set("_SLOWFrame", _SLOWFrame, num(attr::speed::SLOWTimer) / 7);
    set("_ONSPOTFrame", _ONSPOTFrame, num(attr::speed::OnSpotTIMER) / 7);
    set("_PUSHtext", _PUSHtext, text(attr::speed::PUSHtextState));
    set("_SLOWtext", _SLOWtext, text(attr::speed::SLOWtextState));
    set("_ONSPOTtext", _ONSPOTtext, text(attr::speed::OnSpotSTATE));
    set("_TransTYPE", _TransTYPE, text(attr::ground::TransTYPE));
    set("_JUMPFrame", _JUMPFrame, num(attr::physic::JUMPTimer) / 10);
    set("_JUMPtext", _JUMPtext, text(attr::physic::JUMPtextSTATE));
    set("_GroundSTATE", _GroundSTATE, text(attr::ground::GroundState));
    set("_LANDtext", _LANDtext, text(attr::physic::LANDtext));
    set("_LandTIMER", _LandTIMER, num(attr::physic::LANDTimer));
    set("_NOLLIE", _NOLLIE, flag(attr::turn::NOLLIE));
    set("_MANUALtext", _MANUALtext, text(attr::physic::MANUALtext));
    set("_GRINDText", _GRINDText, text(attr::grind::GRINDText));
    set("_TRICKGrind", _TRICKGrind, text(attr::grind::TRICKGrind));
}

// Full stick pressure leans one unit a step up to 30; partial pressure only
// ever reaches 1, since the growth test compares the counter with itself.
void Design_49_49_ANIM::lean() {
    double a = _AnalogAsNUM;
    double t = _TURNAnimNUM;
    if (a > 0) {
        if (t < 0) t += 2;
        else if (t * a >= t) t += 1;
        if (t > 30) t = 30;
    } else if (a < 0) {
        if (t > 0) t -= 2;
        else if (t >= std::fabs(a) * t) t -= 1;
        if (t < -30) t = -30;
    } else if (t > 0) {
        t -= 2;
        if (t < 0) t = 0;
    } else if (t < 0) {
        t += 2;
        if (t > 0) t = 0;
    }
    set("_TURNAnimNUM", _TURNAnimNUM, t);
}

// A goofy skater's frames are the regular ones mirrored, so the ramp turns with them.
void Design_49_49_ANIM::goofyRamp() {
    if (!goofy()) return;
    const std::string& t = _TransTYPE;
    if (t == "down") set("_TransTYPE", _TransTYPE, std::string("right"));
    else if (t == "left") set("_TransTYPE", _TransTYPE, std::string("up"));
    else if (t == "right") set("_TransTYPE", _TransTYPE, std::string("down"));
    else if (t == "up") set("_TransTYPE", _TransTYPE, std::string("left"));
}

std::string Design_49_49_ANIM::sideWord() const {
    bool right = _TURNAnimNUM > 0;
    if (goofy()) right = !right;
    if (_SWITCHSTANCE != _isFAKIE) right = !right;
    return right ? "right" : "left";
}

void Design_49_49_ANIM::stateChain() {
    if (_PUSHtext != "none") {
        set("_ActorSTATE", _ActorSTATE, _PUSHtext);
        double f = std::floor(_PUSHFrame);
        double limit = _PUSHtext == "pushhold" ? 3 : _PUSHtext == "push" ? 5 : _PUSHtext == "pushback" ? 1
                       : _PUSHtext == "pushend"  ? 4 : f;
        set("_PUSHFrame", _PUSHFrame, f > limit ? limit : f);
        return;
    }
    if (_ONSPOTtext != "none") {
        set("_ActorSTATE", _ActorSTATE, _ONSPOTtext);
        set("_ONSPOTFrame", _ONSPOTFrame, std::floor(_ONSPOTFrame));
        return;
    }
    if (flag(attr::turn::CHANGESTANCE)) {
        set("_ActorSTATE", _ActorSTATE, std::string("stance"));
        return;
    }
    if (_SLOWtext != "none") {
        set("_ActorSTATE", _ActorSTATE, _SLOWtext);
        set("_SLOWFrame", _SLOWFrame, std::fmin(std::floor(_SLOWFrame), 2.0));
        return;
    }
    if (_MANUALtext != "none") {
        double a = std::fabs(_TURNAnimNUM);
        set("_textAnalogMOD", _textAnalogMOD, std::string(a > 15 ? "high" : a > 0 ? "med" : "ride"));
        if (_NOLLIE && _SWITCHSTANCE) set("_MANUALtext", _MANUALtext, std::string("nose"));
        std::string side = _TURNAnimNUM == 0 ? std::string() : sideWord();
        set("_ActorSTATE", _ActorSTATE, _MANUALtext + _textAnalogMOD + side);
        return;
    }
    if (_TRICKGrind != "none") {
        set("_ActorSTATE", _ActorSTATE, _GRINDText);
        return;
    }
    if (_LANDtext != "none") {
        set("_ActorSTATE", _ActorSTATE, _NOLLIE && _SWITCHSTANCE ? _LANDtext + "nol" : _LANDtext);
        return;
    }
    std::string duck = _NOLLIE ? "nolduck" : "duck";
    if (!flag(attr::physic::DUCKING) && !flag(attr::speed::PUMPTRANS)) {
        set("_textRidingMOD", _textRidingMOD, std::string(_NOLLIE ? "nolride" : "ride"));
        if (_duckTIMER > 0) {
            set("_ActorSTATE", _ActorSTATE, duck);
            set("_duckTIMER", _duckTIMER, _duckTIMER - 1);
            if (_duckTIMER < 0) set("_duckTIMER", _duckTIMER, 0.0);
        }
        if ((_ActorSTATE == "duck" || _ActorSTATE == "nolduck") && _duckTIMER == 0)
            set("_ActorSTATE", _ActorSTATE, std::string("ride"));
    } else {
        set("_ActorSTATE", _ActorSTATE, duck);
        if (_duckTIMER < 20) {
            set("_duckTIMER", _duckTIMER, _duckTIMER + 1);
            if (_duckTIMER > 20) set("_duckTIMER", _duckTIMER, 20.0);
        }
    }
    if (_ActorSTATE == "duck" || _ActorSTATE == "nolduck") return;
    double a = std::fabs(_TURNAnimNUM);
    set("_textAnalogMOD", _textAnalogMOD, std::string(a > 20 ? "high" : a > 10 ? "med" : a > 0 ? "low" : "no"));
    std::string side = _TURNAnimNUM == 0 ? std::string("riding") : sideWord();
    set("_ActorSTATE", _ActorSTATE, _textRidingMOD + _textAnalogMOD + side);
}

void Design_49_49_ANIM::airborne() {
    if (flag(attr::physic::isGrounded) || _TRICKGrind != "none" || _ONSPOTtext != "none") return;
    set("_GroundSTATE", _GroundSTATE, std::string("air"));
    std::string part = "none";
    if (_DISPLAYBOARD) {
        // The board flips on its own: the frames show the rider without it.
        std::string kind = text(attr::tricks::FLIPorHEEL);
        bool falling = _JUMPtext == "fall";
        if (kind == "flip" && !falling) part = _SWITCHSTANCE ? "heel" : "flip";
        else if (kind == "heel" && !falling) part = _SWITCHSTANCE ? "flip" : "heel";
        else part = "board";
    }
    set("_TransTYPE", _TransTYPE, part);
    set("_JUMPFrame", _JUMPFrame, std::floor(_JUMPFrame));
    set("_ActorSTATE", _ActorSTATE, _NOLLIE ? "nol" + _JUMPtext : _JUMPtext);
    double limit = _JUMPtext == "fall" ? 2 : (_JUMPtext == "jump" || _JUMPtext == "hang") ? 1 : _JUMPFrame;
    if (_JUMPFrame > limit) set("_JUMPFrame", _JUMPFrame, limit);
}

void Design_49_49_ANIM::frameNumber() {
    const std::string& s = _ActorSTATE;
    char c0 = s.size() > 0 ? s[0] : '\0';
    char c1 = s.size() > 1 ? s[1] : '\0';
    double f;
    if (c0 == 'p') {
        f = _PUSHFrame;
    } else if (c1 == 's') {
        f = _SLOWFrame;
    } else if (c0 == 'o') {
        f = _ONSPOTFrame;
    } else if (c1 == 't') {
        f = std::fmin(std::floor(num(attr::turn::NUMChangeStance) / 7), 3.0);
    } else if (c0 == 'l') {
        f = std::fmin(std::floor(_LandTIMER / 5), 2.0);
    } else if (_GroundSTATE == "air") {
        f = _JUMPFrame;
    } else {
        f = std::floor(_duckTIMER / 10);
        // A full crouch with a two-button trick primed shows which way the board will go.
        if (_duckTIMER == 20 && _TransTYPE == "none") {
            std::string trick = text(attr::input::TrickSTATE);
            if (trick == "hardflip" || trick == "shuvflip") f = _SWITCHSTANCE ? 4 : 3;
            else if (trick == "varialheel" || trick == "inward") f = _SWITCHSTANCE ? 3 : 4;
        }
    }
    set("_AnimFRAME", _AnimFRAME, f);
}

void Design_49_49_ANIM::overrides() {
    if (_MANUALtext != "none") set("_AnimFRAME", _AnimFRAME, 0.0);
    if (_ONSPOTtext != "none") {
        set("_GroundSTATE", _GroundSTATE, std::string("flat"));
        set("_TransTYPE", _TransTYPE, std::string("none"));
    }
    if (_TRICKGrind != "none") {
        set("_GroundSTATE", _GroundSTATE, std::string("grind"));
        set("_TransTYPE", _TransTYPE, std::string("none"));
        set("_AnimFRAME", _AnimFRAME, 0.0);
        set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, 0.0);
        grindNudge();
    }
}

// The grind frames stand the board on the rail; these nudges set it on the
// rail's side the skater grinds.
void Design_49_49_ANIM::grindNudge() {
    auto side = [this] { return text(attr::grind::alttxtSIDECHECK); };
    auto noRail = [this] { return num(attr::grind::RAILTileSET) == -1; };
    auto nudge = [this](double dx, double dy) {
        set("_IMGPOSX", _IMGPOSX, _IMGPOSX + dx);
        set("_IMGPOSY", _IMGPOSY, _IMGPOSY + dy);
    };
    if (goofy()) {
        if (side() == "up") nudge(3, 3);
        else if (side() == "front" && noRail()) nudge(6, -6);
        else if (side() == "down" && text(attr::grind::txtGrindSlide) == "slide" && noRail()) nudge(-3, -3);
        return;
    }
    if (side() == "up") nudge(-3, 3);
    else if (side() == "front") nudge(-3, -3);
    else if (side() == "down" && noRail()) nudge(-3, -3);
    else if (side() == "down") nudge(3, 3);
}

void Design_49_49_ANIM::bail() {
    auto phase = [](double counter) { return counter > 24 ? 3.0 : counter > 16 ? 2.0 : counter > 8 ? 1.0 : 0.0; };
    if (flag(attr::physic::isBAILING)) {
        set("_BAILENDFrame", _BAILENDFrame, 0.0);
        set("_BAILFrame", _BAILFrame, _BAILFrame + 0.75);
        if (_BAILFrame > 31) set("_BAILFrame", _BAILFrame, 0.0);
        set("_BAILDirection", _BAILDirection, num(attr::physic::BAILDirection));
        set("_GroundSTATE", _GroundSTATE, std::string("air"));
        set("_TransTYPE", _TransTYPE, text(attr::turn::txtBAILSide));
        set("_ActorSTATE", _ActorSTATE, std::string("bail"));
        set("_AnimFRAME", _AnimFRAME, phase(_BAILFrame));
        set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, _BAILDirection);
    } else if (flag(attr::physic::BAILEND)) {
        set("_BAILFrame", _BAILFrame, 0.0);
        set("_BAILENDFrame", _BAILENDFrame, _BAILENDFrame + 1);
        if (_BAILENDFrame > 31) set("_BAILENDFrame", _BAILENDFrame, 32.0);
        set("_BAILDirection", _BAILDirection, num(attr::physic::BAILDirection));
        set("_GroundSTATE", _GroundSTATE, text(attr::physic::txtBAILSpeed));
        set("_TransTYPE", _TransTYPE, text(attr::turn::txtBAILSide));
        set("_ActorSTATE", _ActorSTATE, std::string("bail"));
        set("_AnimFRAME", _AnimFRAME, phase(_BAILENDFrame));
        set("_DIRECTIONDISPLAY", _DIRECTIONDISPLAY, _BAILDirection);
    }
}

void Design_49_49_ANIM::composeKey() {
    std::string dir = "dir" + numberText(_DIRECTIONDISPLAY);
    if (flag(attr::input::GHOST)) {
        set("_CurrentACTOR", _CurrentACTOR, "flat_none_ghost0" + dir);
        return;
    }
    set("_CurrentACTOR", _CurrentACTOR,
        _GroundSTATE + "_" + _TransTYPE + "_" + _ActorSTATE + numberText(_AnimFRAME) + dir);
}

void Design_49_49_ANIM::showFrame() {
    if (_AttachIMG) {
        if (_InstImgAnimFrame) Script::removeImage(_InstImgAnimFrame);
        set("_AttachIMG", _AttachIMG, false);
    }
    const char* map = gameattr::MAP_ALLAnim;
    const char* label = "normal";
    if (flag(attr::physic::isBAILING)) {
        label = "bailing";
    } else if (flag(attr::physic::BAILEND)) {
        label = "bailend";
    } else if (_GroundSTATE == "grind") {
        map = gameattr::MAP_GrindAnim;
        label = "grind";
    } else if (_SWITCHSTANCE) {
        map = gameattr::MAP_ALLAnim_SWITCH;
        label = "switch";
    }
    set("_debugcheckMAP", _debugcheckMAP, std::string(label));
    set("_imgAnimFrame", _imgAnimFrame, frameOf(map, _CurrentACTOR));
    set("_InstImgAnimFrame", _InstImgAnimFrame, instanceOf(_imgAnimFrame));
    double scale = _PlayerSCALE / 100;
    // A goofy skater is the regular frames mirrored.
    _InstImgAnimFrame->scaleX = goofy() ? -scale : scale;
    _InstImgAnimFrame->scaleY = scale;
    if (flag(attr::input::GHOST)) Script::fadeImageTo(_InstImgAnimFrame, 0.5, 0, rt::Dynamic());
    Script::attachImageToLayer(_InstImgAnimFrame, 0, "1", rt::intPart(_IMGPOSX), rt::intPart(_IMGPOSY), 2);
    set("_AttachIMG", _AttachIMG, true);
}

void Design_49_49_ANIM::describe(rt::ClassBuilder<Design_49_49_ANIM>& c) {
    using T = Design_49_49_ANIM;
    c.name("scripts.Design_49_49_ANIM")
        .method("onUpdate", &Design_49_49_ANIM::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_PLAYEROFFSETX", "PLAYER_OFFSET_X", &T::_PLAYEROFFSETX)
        .attribute("_PLAYEROFFSETY", "PLAYER_OFFSET_Y", &T::_PLAYEROFFSETY)
        .attribute("_ActorSTATE", "Actor_STATE", &T::_ActorSTATE)
        .attribute("_imgAnimFrame", "img_AnimFrame", &T::_imgAnimFrame)
        .attribute("_InstImgAnimFrame", "InstImg_AnimFrame", &T::_InstImgAnimFrame)
        .attribute("_listAnimair", "listAnim_air", &T::_listAnimair)
        .attribute("_listAnimflat", "listAnim_flat", &T::_listAnimflat)
        .attribute("_listAnimtransdown", "listAnim_trans_down", &T::_listAnimtransdown)
        .attribute("_listAnimtransleft", "listAnim_trans_left", &T::_listAnimtransleft)
        .attribute("_listAnimtransright", "listAnim_trans_right", &T::_listAnimtransright)
        .attribute("_listAnimtransup", "listAnim_trans_up", &T::_listAnimtransup)
        .attribute("_mapAnimALL", "mapAnim_ALL", &T::_mapAnimALL)
        .attribute("_LOOPTEXT", "LOOP_TEXT", &T::_LOOPTEXT)
        .attribute("_LOOPPART", "LOOP_PART", &T::_LOOPPART)
        .attribute("_LOOPPARTY", "LOOP_PART_Y", &T::_LOOPPARTY)
        .attribute("_DIRECTIONDISPLAY", "DIRECTION_DISPLAY", &T::_DIRECTIONDISPLAY)
        .attribute("_POSX", "POS_X", &T::_POSX)
        .attribute("_POSY", "POS_Y", &T::_POSY)
        .attribute("_AnalogAsNUM", "AnalogAsNUM", &T::_AnalogAsNUM)
        .attribute("_isFAKIE", "isFAKIE", &T::_isFAKIE)
        .attribute("_SWITCHSTANCE", "SWITCHSTANCE", &T::_SWITCHSTANCE)
        .attribute("_PUSHFrame", "PUSH_Frame", &T::_PUSHFrame)
        .attribute("_SLOWFrame", "SLOW_Frame", &T::_SLOWFrame)
        .attribute("_PUSHtext", "PUSH_text", &T::_PUSHtext)
        .attribute("_TransTYPE", "Trans_TYPE", &T::_TransTYPE)
        .attribute("_GroundSTATE", "Ground_STATE", &T::_GroundSTATE)
        .attribute("_JUMPtext", "JUMP_text", &T::_JUMPtext)
        .attribute("_JUMPFrame", "JUMP_Frame", &T::_JUMPFrame)
        .attribute("_IMGPOSX", "IMG_POSX", &T::_IMGPOSX)
        .attribute("_IMGPOSY", "IMG_POSY", &T::_IMGPOSY)
        .attribute("_AnimFRAME", "AnimFRAME", &T::_AnimFRAME)
        .attribute("_CurrentACTOR", "CurrentACTOR", &T::_CurrentACTOR)
        .attribute("_test", "test", &T::_test)
        .attribute("_testlist", "testlist", &T::_testlist)
        .attribute("_imgAnimFrameSwitch", "img_AnimFrame_Switch", &T::_imgAnimFrameSwitch)
        .attribute("_imgLOOP", "img_LOOP", &T::_imgLOOP)
        .attribute("_PlayerSCALE", "PlayerSCALE", &T::_PlayerSCALE)
        .attribute("_textRidingMOD", "text_RidingMOD", &T::_textRidingMOD)
        .attribute("_textAnalogMOD", "text_AnalogMOD", &T::_textAnalogMOD)
        .attribute("_duckTIMER", "duck_TIMER", &T::_duckTIMER)
        .attribute("_SLOWtext", "SLOW_text", &T::_SLOWtext)
        .attribute("_LANDtext", "LAND_text", &T::_LANDtext)
        .attribute("_LandTIMER", "Land_TIMER", &T::_LandTIMER)
        .attribute("_NOLLIE", "NOLLIE", &T::_NOLLIE)
        .attribute("_MANUALtext", "MANUAL_text", &T::_MANUALtext)
        .attribute("_GRINDText", "GRIND_Text", &T::_GRINDText)
        .attribute("_debugcheckMAP", "debug_checkMAP", &T::_debugcheckMAP)
        .attribute("_TRICKGrind", "TRICK_Grind", &T::_TRICKGrind)
        .attribute("_HEIGHT", "HEIGHT", &T::_HEIGHT)
        .attribute("_AttachIMG", "AttachIMG", &T::_AttachIMG)
        .attribute("_DISPLAYBOARD", "DISPLAY_BOARD", &T::_DISPLAYBOARD)
        .attribute("_IMGBoardIsATTACH", "IMG_Board_IsATTACH", &T::_IMGBoardIsATTACH)
        .attribute("_InstImgBoard", "InstImg_Board", &T::_InstImgBoard)
        .attribute("_txtboardFLIP", "txt_board_FLIP", &T::_txtboardFLIP)
        .attribute("_txtboardDIR", "txt_board_DIR", &T::_txtboardDIR)
        .attribute("_txtboardANGLE", "txt_board_ANGLE", &T::_txtboardANGLE)
        .attribute("_boardYOffset", "board_Y_Offset", &T::_boardYOffset)
        .attribute("_boardIMGPOSY", "board_IMG_POSY", &T::_boardIMGPOSY)
        .attribute("_CurrentBOARD", "CurrentBOARD", &T::_CurrentBOARD)
        .attribute("_imgAnimBoard", "img_AnimBoard", &T::_imgAnimBoard)
        .attribute("_ONSPOTtext", "ONSPOT_text", &T::_ONSPOTtext)
        .attribute("_ONSPOTFrame", "ONSPOT_Frame", &T::_ONSPOTFrame)
        .attribute("_BAILFrame", "BAIL_Frame", &T::_BAILFrame)
        .attribute("_BAILDirection", "BAIL_Direction", &T::_BAILDirection)
        .attribute("_BAILENDFrame", "BAILEND_Frame", &T::_BAILENDFrame)
        .attribute("_TURNAnimNUM", "TURN_AnimNUM", &T::_TURNAnimNUM)
        .event(msg::CLEAR, &T::_customEvent_clear);
}

}  // namespace scripts
