// The progress records on entering the map select: loaded once a run from the
// store "game", earned gap unlocks applied, and the end of the game recognised.
#include <cmath>

#include "AttributeSaving.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "runtime/Trace.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameConstants.h"
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// Task strings are kept for this many gaps whatever the number of maps.
constexpr int TASK_STRINGS = 100;
constexpr const char* NO_TASK_DONE = "aceg";
constexpr const char* ALL_TASKS_DONE = "bdfh";

rt::Ref<rt::Array> defaults(const char* attribute, int maps) {
    auto list = rt::Array::make();
    std::string name = attribute;
    if (name == gameattr::LIST_TRICKGAP) {
        for (int i = 0; i < TASK_STRINGS; ++i) list->push(NO_TASK_DONE);
    } else if (name == gameattr::LIST_BOOLGAP) {
        for (int i = 0; i < maps * GAPS_PER_MAP; ++i) list->push(0);
    } else if (name == gameattr::LIST_MapUnlockState) {
        list->push(1);
        for (int i = 1; i < maps; ++i) list->push(0);
    } else {
        for (int i = 0; i < maps; ++i) list->push(0);
    }
    return list;
}
}  // namespace

void Design_113_113_DemoLevel::loadRecords() {
    // The points in memory are never older than the stored ones (every writer
    // that changes them saves, or they were earned since), so the store gives
    // them only on the first visit of the run.
    bool firstVisit = !ProgressRecords::loaded();
    int maps = rt::intPart(_MaxMAP);
    for (const char* tag : {"lock", "ptsgap", "target", "gap", "trickgap", "score", "pts"}) {
        const char* attribute = ProgressRecords::attributeOf(tag);
        auto list = Script::getGameAttribute(attribute).array();
        if (list && list->length() != 0) continue;
        rt::Dynamic stored = AttributeSaving::checkData(tag, GAME_STORE) ? AttributeSaving::loadData(tag, GAME_STORE) : rt::Dynamic();
        if (stored.array()) {
            Script::setGameAttribute(attribute, stored);
            continue;
        }
        if (!stored.isNull())
            rt::traceHere("Error: Progress record \"" + std::string(tag) + "\" of the store \"" + GAME_STORE +
                          "\" is not a list; it starts again from its default");
        Script::setGameAttribute(attribute, defaults(attribute, maps));
    }
    if (firstVisit && AttributeSaving::checkData("gamepts", GAME_STORE))
        Script::setGameAttribute(gameattr::PTS, AttributeSaving::loadData("gamepts", GAME_STORE));
}

void Design_113_113_DemoLevel::applyEarnedUnlocks() {
    auto earned = Script::getGameAttribute(gameattr::LIST_PTS).array();
    auto states = Script::getGameAttribute(gameattr::LIST_BOOLGAP).array();
    if (!earned || !states) return;
    bool changed = false;
    for (int n = 0; n < rt::intPart(_MaxMAP); ++n) {
        set("_LOOPCHECK", _LOOPCHECK, static_cast<double>(n));
        int m = rt::intPart(_LOOPCHECK);
        if (m >= earned->length() || earned->get(m).toNumber() == 0) continue;
        set("_NUMGetGap", _NUMGetGap, 0.0);
        for (int g = 0; g < GAPS_PER_MAP; ++g) {
            int i = rt::intPart(_NUMGetGap + _LOOPCHECK * GAPS_PER_MAP);
            rt::Dynamic state = i < states->length() ? states->get(i) : rt::Dynamic();
            if (state.toNumber() == 0) {
                states->set(i, 1);
                earned->set(m, earned->get(m).toNumber() - 1);
                changed = true;
                if (earned->get(m).toNumber() == 0) break;
            }
            set("_NUMGetGap", _NUMGetGap, _NUMGetGap + 1);
        }
    }
    set("_LOOPCHECK", _LOOPCHECK, static_cast<double>(rt::intPart(_MaxMAP)));
    // Both records in one write: a store with the gap unlocked but the unlock
    // still unspent would unlock a second gap on the next start.
    if (changed) save({"gap", "pts"});
}

void Design_113_113_DemoLevel::checkEndOfGame() {
    set("_targetNumber", _targetNumber, 0.0);
    auto tasks = Script::getGameAttribute(gameattr::LIST_TRICKGAP).array();
    for (int k = 0; k < GAPS_PER_MAP; ++k) {
        int i = rt::intPart(_targetNumber);
        if (tasks && i < tasks->length() && tasks->get(i).toText() == ALL_TASKS_DONE)
            set("_targetNumber", _targetNumber, _targetNumber + 1);
    }
    if (_targetNumber == GAPS_PER_MAP) set("_ENDGAME", _ENDGAME, true);
}

}  // namespace scripts
