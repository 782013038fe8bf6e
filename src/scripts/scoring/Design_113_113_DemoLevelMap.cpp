// Starting play: the selected map's tables are read, checked and put into the
// game attributes the riding behaviours read, then the play scene follows.
#include <cmath>
#include <map>
#include <vector>

#include "DataUtils.h"
#include "com/brevant/behavior/Script.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "runtime/Convert.h"
#include "runtime/Function.h"
#include "runtime/Trace.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameConstants.h"
#include "scripts/TextLines.h"
#include "scripts/scoring/MapTable.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

// Every map is this many cells, unless the loading scene said otherwise.
constexpr double MAP_WIDTH = 100;
constexpr double MAP_HEIGHT = 60;
constexpr double PLAY_DELAY = 100;

// Ties a game attribute to the two files whose lines are expanded together into it.
struct TableFiles {
    const char* gameAttribute;
    const char* valueSuffix;
    const char* countSuffix;
};
// In the order the tables are filled.
constexpr TableFiles TABLES[] = {
    {gameattr::MAP_TileSET, "_set.txt", "_xset.txt"},
    {gameattr::MAP_TileID, "_id.txt", "_xid.txt"},
    {gameattr::MAP_TileID_RAIL, "_rail.txt", "_xrail.txt"},
    {gameattr::LIST_Gap_NUMBER, "_gap.txt", "_xgap.txt"},
};

double mapSide(const char* attribute, double fallback) {
    double v = Script::getGameAttribute(attribute).toNumber();
    return std::isfinite(v) && v >= 1 ? std::floor(v) : fallback;
}
}  // namespace

// Works in two passes: the first loads the eight files into the fields, the second expands them in
// pairs into tables, in the order of TABLES. The map's name comes from MAP_CHOOSER, so the caller
// has to set that attribute first.
bool Design_113_113_DemoLevel::readMapFiles(long long cells, std::vector<std::vector<std::string>>& tables) {
    // The files in the order they are read, each with the attribute that keeps its lines.
    struct File {
        const char* suffix;
        rt::Ref<rt::Array> Design_113_113_DemoLevel::*lines;
        const char* field;
    };
    static const File files[] = {
        {"_id.txt", &Design_113_113_DemoLevel::_MAPID, "_MAPID"},
        {"_xid.txt", &Design_113_113_DemoLevel::_MAPxID, "_MAPxID"},
        {"_set.txt", &Design_113_113_DemoLevel::_MAPSET, "_MAPSET"},
        {"_xset.txt", &Design_113_113_DemoLevel::_MAPxSET, "_MAPxSET"},
        {"_rail.txt", &Design_113_113_DemoLevel::_MAPRAIL, "_MAPRAIL"},
        {"_xrail.txt", &Design_113_113_DemoLevel::_MAPxRAIL, "_MAPxRAIL"},
        {"_gap.txt", &Design_113_113_DemoLevel::_MAPGAP, "_MAPGAP"},
        {"_xgap.txt", &Design_113_113_DemoLevel::_MAPxGAP, "_MAPxGAP"},
    };
    // Keyed by suffix because the files are read in another order than TABLES lists them.
    std::map<std::string, std::vector<std::string>> linesOf;
    for (const File& f : files) {
        std::string map = Script::getGameAttribute(gameattr::MAP_CHOOSER).toText();
        set("_gettext", _gettext, DataUtils::getTextData(MapTable::path(map, f.suffix)));
        auto lines = TextLines::split(_gettext);
        auto list = rt::Array::make();
        for (const auto& line : lines) list->push(line);
        this->*f.lines = list;
        propertyChanged(f.field, list);
        // Moved only after the list has been filled from it; lines holds nothing usable from here
        // on.
        linesOf[f.suffix] = std::move(lines);
    }
    std::string map = Script::getGameAttribute(gameattr::MAP_CHOOSER).toText();
    bool fits = true;
    tables.assign(std::size(TABLES), {});
    for (std::size_t t = 0; t < std::size(TABLES); ++t) {
        const TableFiles& table = TABLES[t];
        std::string wrong = MapTable::expand(linesOf[table.valueSuffix], linesOf[table.countSuffix], cells,
                                             MapTable::path(map, table.valueSuffix),
                                             MapTable::path(map, table.countSuffix), tables[t]);
        // A table that does not fit does not end the loop, so one attempt traces the faults of all
        // four tables.
        if (wrong.empty()) continue;
        rt::traceHere("ERROR: " + wrong);
        fits = false;
    }
    return fits;
}

void Design_113_113_DemoLevel::_customEvent_play() {
    Script::stopAllSounds();
    // The sounds are already stopped when this returns. Written as a negated comparison, it also
    // turns away a NaN selector.
    if (!(_SelectorY < _MaxMAP)) return;
    // Kept so that a failed read can put the old name back.
    rt::Dynamic before = Script::getGameAttribute(gameattr::MAP_CHOOSER);
    std::string map = "map" + rt::floatToText(_SelectorY);
    // Has to come before readMapFiles, which builds its file paths from this attribute.
    Script::setGameAttribute(gameattr::MAP_CHOOSER, map);
    // With neither side set this is 100 * 60 = 6000 cells, the number each table is checked
    // against.
    long long cells =
        static_cast<long long>(mapSide(gameattr::Scene_Width, MAP_WIDTH) * mapSide(gameattr::Scene_Height, MAP_HEIGHT));
    std::vector<std::vector<std::string>> tables;
    if (!readMapFiles(cells, tables)) {
        // The tables still hold the map played before; the name goes back with them.
        Script::setGameAttribute(gameattr::MAP_CHOOSER, before);
        rt::traceHere("ERROR: Map " + map + " cannot be played: its tables do not fit the map.");
        return;
    }
    // Reached only when all four tables fit, so a bad map never leaves the game lists half
    // replaced.
    for (std::size_t t = 0; t < std::size(TABLES); ++t) {
        // Holders of the list keep seeing it: it is emptied and refilled, never replaced.
        auto list = Script::getGameAttribute(TABLES[t].gameAttribute).array();
        // An attribute that holds no list yet gets a new one before the filling starts.
        if (!list) {
            list = rt::Array::make();
            Script::setGameAttribute(TABLES[t].gameAttribute, list);
        }
        list->clear();
        for (const auto& entry : tables[t]) list->push(entry);
        set("_LOOPITEM", _LOOPITEM, 0);
    }
    // The delayed task holds the screen weakly: it does not keep the screen alive, and if the
    // screen is gone by then the task does nothing.
    std::weak_ptr<rt::Object> weak = weak_from_this();
    Script::runLater(PLAY_DELAY, rt::Function([weak](const rt::Args& args) {
                         if (auto self = std::static_pointer_cast<Design_113_113_DemoLevel>(weak.lock()))
                             self->onPlayDelay(args.empty() ? rt::Dynamic() : args[0]);
                         return rt::Dynamic();
                     }),
                     rt::Dynamic());
}

void Design_113_113_DemoLevel::onPlayDelay(const rt::Dynamic&) {
    auto model = com::brevant::models::GameModel::get();
    // Without a model, found is an empty iterator that must not be compared; the test for a null
    // model comes first in the condition below and stops it there.
    auto found = model ? model->scenes.find(PLAY_SCENE) : decltype(model->scenes)::iterator();
    if (!model || found == model->scenes.end() || !found->second) {
        rt::traceHere("ERROR: The game has no play scene to go to.");
        return;
    }
    Script::switchScene(found->second->getID(), Script::createFadeOut(0.2, 0), Script::createFadeIn(0.2, 0));
}

}  // namespace scripts
