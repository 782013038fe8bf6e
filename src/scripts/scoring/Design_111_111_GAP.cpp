/*
 * Judges jumps between numbered zones of the map and records those that join a matching pair. Each
 * step reads the zone under the skater and now and then copies it to an older sample; the jump
 * event stores that sample as the take-off zone, and the land event stores the current zone and
 * starts a timer. If no bail stops the timer, judge() compares the two zones, updates the state
 * and task lists held in game attributes, and calls the icon and point handlers itself. In
 * _GapJUMP and _GapLAND, -1 means that no zone is recorded.
 */
#include "scripts/scoring/Design_111_111_GAP.h"

#include <cmath>
#include <string>
#include <utility>

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/BitmapWrapper.h"
#include "platform/media/BitmapData.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "scripts/GameAttributes.h"
#include "scripts/GameMessages.h"
#include "runtime/Convert.h"

namespace scripts {

namespace {
using com::brevant::behavior::ActorScript;
using com::brevant::behavior::Script;
using com::brevant::graphics::BitmapWrapper;

// A landing waits this many steps without a bail before it is judged.
constexpr int LANDING_WAIT = 60;
// The outcome icons stay this many steps.
constexpr int ICON_TIME = 240;
// The take-off reads a sample of the gap number renewed every this many steps plus one.
constexpr int SAMPLE_GAP = 10;

// An empty pointer becomes a null Dynamic rather than a Dynamic wrapped around an empty object.
rt::Dynamic asDynamic(const std::shared_ptr<BitmapWrapper>& w) {
    return w ? rt::Dynamic(rt::Ref<rt::Object>(w)) : rt::Dynamic();
}

// The list held by a game attribute, or null.
rt::Ref<rt::Array> gameList(const char* name) { return Script::getGameAttribute(name).array(); }
}  // namespace

Design_111_111_GAP::Design_111_111_GAP(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

// The zone fields start at -1 because 0 is a value cellGapNumber() can return.
void Design_111_111_GAP::init() {
    set("_RotSIDE", _RotSIDE, "no");
    set("_GapJUMP", _GapJUMP, -1);
    set("_GapLAND", _GapLAND, -1);
    set("_GAPNUMBER", _GAPNUMBER, -1);
    set("_txtLANDEDGAP", _txtLANDEDGAP, "none");
    set("_ListIconGap", _ListIconGap, rt::Array::make());
    set("_ListIconNUM", _ListIconNUM, rt::Array::make());
    // The sheet holds three 223x29 pictures one below the other, cut at y 0, 29 and 58. Their
    // order fixes the indexes 0, 1 and 2 that _customEvent_img() picks by outcome.
    auto gapPic = DataUtils::getImageData("ui/gap.png");
    for (int i = 0; i < 3; ++i)
        _ListIconGap->push(rt::Ref<rt::Object>(Script::getSubImage(gapPic, 0, 29 * i, 223, 29)));
    // The digits stand side by side, 24 pixels apart, so the list index equals the digit: 7 is cut
    // at x 168.
    auto numPic = DataUtils::getImageData("ui/gapnum.png");
    for (int j = 0; j < 10; ++j)
        _ListIconNUM->push(rt::Ref<rt::Object>(Script::getSubImage(numPic, 24 * j, 0, 24, 19)));
    set("_imgInstGapPlus", _imgInstGapPlus,
        asDynamic(BitmapWrapper::fromImage(DataUtils::getImageData("ui/gap_plus.png"))));
    set("_GAPNUMBERLAG", _GAPNUMBERLAG, -1);
    // Registered last, when the picture lists and the starting values are in place.
    everyStep(&Design_111_111_GAP::step);
}

// An index outside the table, the skater left of or above the map included, reads as 0.
double Design_111_111_GAP::cellGapNumber() const {
    // Cells are 32 units square and the table is stored row by row. At x 100, y 70 on a map 50
    // cells wide, column 3 and row 2 give index 2 * 50 + 3 = 103.
    double col = std::floor(actorX() / 32);
    double row = std::floor(actorY() / 32);
    double index = gameNumber(gameattr::Scene_Width) * row + col;
    if (!std::isfinite(index) || index < 0) return 0;
    return gameListNumber(gameattr::LIST_Gap_NUMBER, std::trunc(index));
}

// The digit at position 3 of "mapN"; a name too short or not a digit there counts as map 0.
double Design_111_111_GAP::mapNumber() {
    // Only one digit is read, so the result is 0 to 9: "map3" gives 3.
    std::string chooser = Script::getGameAttribute(gameattr::MAP_CHOOSER).toText();
    if (chooser.size() < 4 || chooser[3] < '0' || chooser[3] > '9') return 0;
    return chooser[3] - '0';
}

// Guards the conversion to int against a negative or non-finite index. The upper end is not
// checked here, so code that reads a list with the result compares it with the list's length
// first.
int Design_111_111_GAP::judgedIndex() const {
    if (!std::isfinite(_GAPNUMinList) || _GAPNUMinList < 0) return -1;
    return rt::intPart(_GAPNUMinList);
}

void Design_111_111_GAP::onUpdate(double, const rt::Dynamic&) {
    set("_GAPNUMBER", _GAPNUMBER, cellGapNumber());
    // Either flag counts as a bail, so the wait is also cancelled while only BAILEND is set.
    bool bailing = flag(attr::physic::isBAILING) || flag(attr::physic::BAILEND);
    if (_TIMER) {
        set("_TIMERLand", _TIMERLand, _TIMERLand + 1);
        // A bail drops the whole attempt. Setting _TIMERLand back to 0 also keeps the test below
        // from judging it in this same step.
        if (bailing) {
            set("_TIMER", _TIMER, false);
            set("_TIMERLand", _TIMERLand, 0);
            set("_GapJUMP", _GapJUMP, -1);
            set("_GapLAND", _GapLAND, -1);
            set("_RotSIDE", _RotSIDE, "no");
        }
        if (_TIMERLand > LANDING_WAIT) judge();
    }
    // A bail or a grind during the flight ends the jump, so the next touch-down records no landing
    // zone. _GapJUMP may keep its old value, as _JUMPACTIVE is only set again together with a new
    // one.
    if ((bailing || flag(attr::grind::isGrinding)) && _JUMPACTIVE) set("_JUMPACTIVE", _JUMPACTIVE, false);
    if (_IMGisATTACH) {
        set("_IconTIMER", _IconTIMER, _IconTIMER + 1);
        // judge() sets _IconTIMER back to 0 for each new outcome, so a second one shown in the
        // meantime gets its full time.
        if (_IconTIMER > ICON_TIME) {
            hideIcons();
            set("_IMGisATTACH", _IMGisATTACH, false);
            // The plus picture has its own flag because only an outcome that also completes a task
            // attaches it.
            if (_PTSisATTACH) {
                set("_PTSisATTACH", _PTSisATTACH, false);
                if (auto plus = instance(_imgInstGapPlus)) Script::removeImage(plus);
            }
        }
    }
    set("_NUMLAGincr", _NUMLAGincr, _NUMLAGincr + 1);
    // The count reaches 11 before it is cleared, so the sample can lag up to ten steps behind
    // _GAPNUMBER. A jump therefore starts from a zone the skater was in shortly before.
    if (_NUMLAGincr > SAMPLE_GAP) {
        set("_NUMLAGincr", _NUMLAGincr, 0);
        set("_GAPNUMBERLAG", _GAPNUMBERLAG, _GAPNUMBER);
    }
}

// Turns a recorded pair of zones into an outcome. The result fields are filled before each handler
// is called, because the handlers take no arguments and read them.
void Design_111_111_GAP::judge() {
    // The two conditions form a number from 0 to 3: a trick adds 2 and a turn adds 1. It selects
    // which of the gap's four tasks this landing can complete.
    bool trick = _startTrick != "none";
    bool turned = _RotSIDE != "no";
    set("_TrickAsterix", _TrickAsterix, (trick ? 2 : 0) + (turned ? 1 : 0));
    set("_TIMERLand", _TIMERLand, 0);
    set("_TIMER", _TIMER, false);
    // Two zone numbers share one gap: take-off zone 6 and landing zone 7 give gap 3. On map 2 that
    // is index 2 * 10 + 3 = 23 in the records.
    double k = std::floor(_GapJUMP * 0.5);
    set("_GAPNUMinList", _GAPNUMinList, mapNumber() * 10 + k);
    // Any other landing zone ends the attempt without an icon or a record.
    if (_GapLAND == _GapJUMP + 1) {
        set("_IconTIMER", _IconTIMER, 0);
        set("_NUMGapNumber", _NUMGapNumber, k);
        int i = judgedIndex();
        auto states = gameList(gameattr::LIST_BOOLGAP);
        // A missing entry is null and counts as state 0, so the gap is treated as not yet
        // unlocked.
        rt::Dynamic s = states && i >= 0 && i < states->length() ? states->get(i) : rt::Dynamic();
        // A state that is no number at all is neither locked nor unlocked.
        double state = s.isNull() ? 0 : std::trunc(s.toNumber());
        // State 0 shows "found" and state 1 shows "land"; both then become 2, so a gap gets these
        // outcomes once. With state 2 the "none" picture appears and the state stays, though a
        // task can still be completed below.
        if (state == 0 || state == 1) {
            set("_txtLANDEDGAP", _txtLANDEDGAP, state == 0 ? "found" : "land");
            _customEvent_img();
            if (states && i >= 0) states->set(i, 2);
            tell("TIMER", msg::RECHECK);
        } else {
            set("_txtLANDEDGAP", _txtLANDEDGAP, "none");
            _customEvent_img();
        }
        auto tasks = gameList(gameattr::LIST_TRICKGAP);
        set("_TrickGapTXT", _TrickGapTXT,
            tasks && i >= 0 && i < tasks->length() ? tasks->get(i).toText() : std::string());
        // Position j of the text holds the letter of task j: 'a', 'c', 'e' or 'g' while open, and
        // the next letter once done. A trick without a turn gives j = 2, so "aceg" becomes "acfg".
        // As the letter no longer matches afterwards, the same task pays only once.
        auto j = static_cast<size_t>(_TrickAsterix);
        char open = static_cast<char>('a' + 2 * j);
        if (j < _TrickGapTXT.size() && _TrickGapTXT[j] == open) {
            std::string done = _TrickGapTXT;
            for (char& c : done)
                if (c == open) c = static_cast<char>(open + 1);
            set("_TrickGapTXT", _TrickGapTXT, std::move(done));
            // Needs the new _TrickGapTXT, since the handler writes that text back to the task
            // list.
            _customEvent_pts();
        }
    }
    set("_GapJUMP", _GapJUMP, -1);
    set("_GapLAND", _GapLAND, -1);
    set("_RotSIDE", _RotSIDE, "no");
}

Design_111_111_GAP::Instance Design_111_111_GAP::instance(const rt::Dynamic& v) {
    return v.objectAs<BitmapWrapper>();
}

// The index is checked as a double before the cast, because casting a non-finite or out-of-range
// value to int is undefined.
rt::Dynamic Design_111_111_GAP::instanceOf(const rt::Ref<rt::Array>& pictures, double n) {
    std::shared_ptr<platform::media::BitmapData> picture;
    if (pictures && std::isfinite(n) && n >= 0 && n < pictures->length())
        picture = pictures->get(static_cast<int>(n)).objectAs<platform::media::BitmapData>();
    return asDynamic(BitmapWrapper::fromImage(picture));
}

void Design_111_111_GAP::hideIcons() {
    if (auto icon = instance(_imgInstIcon)) Script::removeImage(icon);
    if (auto number = instance(_imgInstNumber)) Script::removeImage(number);
}

void Design_111_111_GAP::_customEvent_img() {
    // The old instances must go first: the fields are overwritten below and would no longer lead
    // to them.
    if (_IMGisATTACH) hideIcons();
    set("_IMGisATTACH", _IMGisATTACH, true);
    set("_imgInstNumber", _imgInstNumber, instanceOf(_ListIconNUM, std::trunc(_NUMGapNumber)));
    int picture;
    int digitX;
    // The digit's x differs with the outcome picture, so a new outcome needs both an index and a
    // position.
    if (_txtLANDEDGAP == "found") {
        picture = 0;
        digitX = 443;
    } else if (_txtLANDEDGAP == "land") {
        picture = 1;
        digitX = 436;
    } else if (_txtLANDEDGAP == "none") {
        picture = 2;
        digitX = 483;
    } else {
        return;
    }
    set("_imgInstIcon", _imgInstIcon, instanceOf(_ListIconGap, picture));
    Script::attachImageToHUD(instance(_imgInstIcon), 350, 600);
    Script::attachImageToHUD(instance(_imgInstNumber), digitX, 605);
}

// Credits one completed task: one point for the map's own tally, one for the overall total, and
// the updated task text at the judged index.
void Design_111_111_GAP::_customEvent_pts() {
    int m = rt::intPart(mapNumber());
    if (auto points = gameList(gameattr::LIST_MAP_PTS)) {
        // An entry that is not a finite number counts as 0, so the tally restarts at 1 instead of
        // carrying the bad value on.
        double had = m < points->length() ? points->get(m).toNumber() : 0;
        points->set(m, (std::isfinite(had) ? had : 0) + 1);
    }
    int i = judgedIndex();
    auto tasks = gameList(gameattr::LIST_TRICKGAP);
    if (tasks && i >= 0) tasks->set(i, _TrickGapTXT);
    Script::setGameAttribute(gameattr::PTS, gameNumber(gameattr::PTS) + 1);
    set("_PTSisATTACH", _PTSisATTACH, true);
    if (auto plus = instance(_imgInstGapPlus)) Script::attachImageToHUD(plus, 390, 630);
}

void Design_111_111_GAP::_customEvent_jump() {
    // No take-off is recorded before the first sample, during a grind, or while an earlier landing
    // still waits for judgement, whose zones must stay as they are.
    if (_GAPNUMBERLAG != -1 && !_TIMER && !flag(attr::grind::isGrinding)) {
        set("_GapJUMP", _GapJUMP, _GAPNUMBERLAG);
        set("_JUMPACTIVE", _JUMPACTIVE, true);
    }
    set("_txtLANDEDGAP", _txtLANDEDGAP, "none");
    set("_RotSIDE", _RotSIDE, "no");
    set("_TrickAsterix", _TrickAsterix, 0);
    set("_startTrick", _startTrick, text(attr::input::TrickSTATE));
    set("_startROT", _startROT, std::fabs(num(attr::turn::DIRECTION)));
}

// Clearing _JUMPACTIVE lets one take-off lead to at most one recorded landing.
void Design_111_111_GAP::_customEvent_land() {
    if (_GAPNUMBER != -1 && !_TIMER && _JUMPACTIVE) {
        set("_GapLAND", _GapLAND, _GAPNUMBER);
        set("_TIMER", _TIMER, true);
    }
    set("_JUMPACTIVE", _JUMPACTIVE, false);
    // Absolute values make both directions of spin count. From a starting direction of 90,
    // ROTATION must pass 360 either way; judge() only tests whether the word differs from "no".
    if (std::fabs(num(attr::turn::ROTATION)) > _startROT + 270) set("_RotSIDE", _RotSIDE, "tresix");
}

// The names here are how the runtime finds the fields and handlers, so they must stay in step with
// their users. The events reach the same handlers that judge() calls directly.
void Design_111_111_GAP::describe(rt::ClassBuilder<Design_111_111_GAP>& c) {
    using T = Design_111_111_GAP;
    c.name("scripts.Design_111_111_GAP")
        .method("onUpdate", &Design_111_111_GAP::onUpdate)
        .base<ActorScript>()
        .factory(&ActorScript::create<T>)
        .attribute("_GAPNUMBER", "GAP_NUMBER", &T::_GAPNUMBER)
        .attribute("_GapJUMP", "Gap_JUMP", &T::_GapJUMP)
        .attribute("_GapLAND", "Gap_LAND", &T::_GapLAND)
        .attribute("_TIMERLand", "TIMER_Land", &T::_TIMERLand)
        .attribute("_TIMER", "TIMER", &T::_TIMER)
        .attribute("_testNUM", "test_NUM", &T::_testNUM)
        .attribute("_JUMPACTIVE", "JUMP_ACTIVE", &T::_JUMPACTIVE)
        .attribute("_ListGAPBOOL", "List_GAP_BOOL", &T::_ListGAPBOOL)
        .attribute("_txtLANDEDGAP", "txt_LANDED_GAP", &T::_txtLANDEDGAP)
        .attribute("_ListIconGap", "List_IconGap", &T::_ListIconGap)
        .attribute("_ListIconNUM", "List_IconNUM", &T::_ListIconNUM)
        .attribute("_IconTIMER", "Icon_TIMER", &T::_IconTIMER)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_imgInstIcon", "imgInst_Icon", &T::_imgInstIcon)
        .attribute("_imgInstNumber", "imgInst_Number", &T::_imgInstNumber)
        .attribute("_NUMGapNumber", "NUM_GapNumber", &T::_NUMGapNumber)
        .attribute("_GAPNUMinList", "GAPNUM_inList", &T::_GAPNUMinList)
        .attribute("_TrickAsterix", "Trick_Asterix", &T::_TrickAsterix)
        .attribute("_startTrick", "start_Trick", &T::_startTrick)
        .attribute("_RotSIDE", "RotSIDE", &T::_RotSIDE)
        .attribute("_startROT", "start_ROT", &T::_startROT)
        .attribute("_TrickGapTXT", "TrickGap_TXT", &T::_TrickGapTXT)
        .attribute("_PTSisATTACH", "PTS_isATTACH", &T::_PTSisATTACH)
        .attribute("_imgInstGapPlus", "imgInst_GapPlus", &T::_imgInstGapPlus)
        .attribute("_GAPNUMBERLAG", "GAP_NUMBER_LAG", &T::_GAPNUMBERLAG)
        .attribute("_NUMLAGincr", "NUM_LAG_incr", &T::_NUMLAGincr)
        .event(msg::IMG, &T::_customEvent_img)
        .event(msg::JUMP, &T::_customEvent_jump)
        .event(msg::LAND, &T::_customEvent_land)
        .event(msg::PTS, &T::_customEvent_pts);
}

}  // namespace scripts
