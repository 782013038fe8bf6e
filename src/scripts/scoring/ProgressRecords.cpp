#include "scripts/scoring/ProgressRecords.h"
#include "scripts/GameConstants.h"

#include <cstring>
#include <exception>

#include "com/brevant/behavior/Script.h"
#include "platform/system/SharedObject.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/Trace.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;
using platform::system::SharedObject;


constexpr const char* RECORDS[][2] = {
    {"lock", "LIST_MapUnlockState"}, {"ptsgap", "LIST_MAP_PTS"}, {"target", "LIST_TARGET"},
    {"gap", "LIST_BOOLGAP"},         {"trickgap", "LIST_TRICKGAP"}, {"score", "LIST_HIGHSCORE"},
    {"pts", "LIST_PTS"},             {"gamepts", "PTS"},
};

bool filledList(const char* name) {
    auto list = Script::getGameAttribute(name).array();
    return list && list->length() > 0;
}
}  // namespace

const char* ProgressRecords::attributeOf(const char* tag) {
    for (const auto& r : RECORDS)
        if (std::strcmp(r[0], tag) == 0) return r[1];
    return nullptr;
}

bool ProgressRecords::loaded() { return filledList("LIST_BOOLGAP") && filledList("LIST_TRICKGAP"); }

bool ProgressRecords::save(std::initializer_list<const char*> tags) {
    if (Script::getGameAttribute("NOSAVE").toFlag() || !loaded()) return false;
    try {
        // The store is read afresh, so records saved by others and tags of no record stay as they are.
        auto so = SharedObject::getLocal(GAME_STORE);
        for (const char* tag : tags)
            if (const char* attribute = attributeOf(tag)) so->data->set(tag, Script::getGameAttribute(attribute));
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
