/*
 * Copies chosen game attributes into a local shared object under short tags and flushes it. A
 * table pairs each tag with its attribute; save goes through it after checking that saving is
 * allowed and the lists are filled, and saveAll is the same call with a fixed set of tags.
 */
#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameConstants.h"

#include <cstring>
#include <exception>

#include "com/brevant/behavior/Script.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using platform::system::SharedObject;


constexpr const char* RECORDS[][2] = {
    {"lock", gameattr::LIST_MapUnlockState}, {"ptsgap", gameattr::LIST_MAP_PTS}, {"target", gameattr::LIST_TARGET},
    {"gap", gameattr::LIST_BOOLGAP},         {"trickgap", gameattr::LIST_TRICKGAP}, {"score", gameattr::LIST_HIGHSCORE},
    {"pts", gameattr::LIST_PTS},             {"gamepts", gameattr::PTS},
};

bool filledList(const char* name) {
    auto list = Script::getGameAttribute(name).array();
    // A null list counts as unfilled, and the test order keeps it from being asked for its length.
    return list && list->length() > 0;
}
}  // namespace

const char* ProgressRecords::attributeOf(const char* tag) {
    for (const auto& r : RECORDS)
        if (std::strcmp(r[0], tag) == 0) return r[1];
    return nullptr;
}

bool ProgressRecords::loaded() { return filledList(gameattr::LIST_BOOLGAP) && filledList(gameattr::LIST_TRICKGAP); }

bool ProgressRecords::save(std::initializer_list<const char*> tags) {
    if (Script::getGameAttribute(gameattr::NOSAVE).toFlag() || !loaded()) return false;
    try {
        // The store is read afresh, so records saved by others and tags of no record stay as they are.
        auto so = SharedObject::getLocal(GAME_STORE);
        // A tag without a record is skipped and the rest still go in; all values are set before
        // the single flush.
        for (const char* tag : tags)
            if (const char* attribute = attributeOf(tag)) so->data->set(tag, Script::getGameAttribute(attribute));
        // The throw leads into the catch below, so an unfinished flush is logged and returns false
        // just as an exception does.
        if (so->flush() != SharedObject::FLUSHED) throw std::runtime_error("not written");
    } catch (const std::exception& e) {
        rt::traceHere(std::string("Error: Failed to save data... ") + e.what());
        return false;
    }
    rt::traceHere("Data saved!");
    return true;
}

bool ProgressRecords::saveAll() { return save({"gap", "trickgap", "ptsgap", "gamepts", "score", "pts", "target"}); }

}  // namespace scripts
