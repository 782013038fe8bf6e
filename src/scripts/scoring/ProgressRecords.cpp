#include "scripts/scoring/ProgressRecords.h"

#include "AttributeSaving.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/Array.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

bool filledList(const char* name) {
    auto list = Script::getGameAttribute(name).array();
    return list && list->length() > 0;
}
}  // namespace

bool ProgressRecords::loaded() { return filledList("LIST_BOOLGAP") && filledList("LIST_TRICKGAP"); }

bool ProgressRecords::saveAll() {
    if (Script::getGameAttribute("NOSAVE").toFlag() || !loaded()) return false;
    static const char* const rows[][2] = {
        {"gap", "LIST_BOOLGAP"}, {"trickgap", "LIST_TRICKGAP"}, {"ptsgap", "LIST_MAP_PTS"}, {"gamepts", "PTS"},
        {"score", "LIST_HIGHSCORE"}, {"pts", "LIST_PTS"},       {"target", "LIST_TARGET"},
    };
    for (const auto& row : rows) AttributeSaving::saveData(row[0], Script::getGameAttribute(row[1]), "game");
    return true;
}

}  // namespace scripts
