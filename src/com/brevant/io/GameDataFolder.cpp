/*
 * Loads the game's XML files from a root folder into a game model, a behaviour map and a resource
 * map. loadAll runs the three stages in order, and an error in one stops those after it. Each
 * stage gets its document through parseRoot, which goes through readText and resolve, and turns
 * text errors into data errors that name the file. Resource elements are passed to the first
 * reader that accepts their type.
 */
#include "com/brevant/io/GameDataFolder.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "com/brevant/behavior/Behavior.h"
#include "com/brevant/io/ActorTypeReader.h"
#include "com/brevant/io/BackgroundReader.h"
#include "com/brevant/io/BehaviorReader.h"
#include "com/brevant/io/DataText.h"
#include "com/brevant/io/FontReader.h"
#include "com/brevant/io/SoundReader.h"
#include "com/brevant/io/SpriteReader.h"
#include "com/brevant/io/TilesetReader.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace com::brevant::io {

GameDataFolder::GameDataFolder(std::string root, bool noPhysics) : root_(std::move(root)), noPhysics_(noPhysics) {}

std::string GameDataFolder::resolve(const std::string& path) const {
    bool absolute = !path.empty() && path.front() == '/';
    // Looks for ".." as a whole path segment: "../a", "a/../b" and "a/.." are refused, while
    // "a..b/c" passes. Backslashes are refused below because Windows also treats them as
    // separators.
    bool climbs = path == ".." || path.rfind("../", 0) == 0 || path.find("/../") != std::string::npos ||
                  (path.size() >= 3 && path.compare(path.size() - 3, 3, "/..") == 0);
    if (absolute || climbs || path.find('\\') != std::string::npos)
        throw rt::TextError(path + ": a game file path must stay inside the game folder");
    return root_ + "/" + path;
}

std::optional<std::string> GameDataFolder::readText(const std::string& path) {
    std::ifstream in(resolve(path), std::ios::binary);
    // A file that can't be opened gives an empty optional, whereas a refused path has already
    // thrown in resolve.
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::vector<std::uint8_t>> GameDataFolder::readBytes(const std::string& path) {
    std::ifstream in(resolve(path), std::ios::binary);
    if (!in) return std::nullopt;
    // Stream buffer iterators take raw bytes; formatted ones would skip whitespace values and
    // corrupt binary data.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Null means either an unknown id or an element that no reader accepted, since readResourceList
// stores those as null.
std::shared_ptr<models::Resource> GameDataFolder::getResource(int id) {
    auto it = resources.find(id);
    return it == resources.end() ? nullptr : it->second;
}

rt::Xml GameDataFolder::parseRoot(const std::string& path) {
    auto text = readText(path);
    if (!text || text->empty()) throw rt::TextError(path + ": the file is missing or empty");
    rt::Xml root = rt::Xml::parse(*text, path).firstElement();
    if (!root) throw rt::TextError(path + ": the document has no root element");
    return root;
}

void GameDataFolder::loadAll() {
    loadGameModel();
    loadBehaviors();
    loadResources();
}

std::shared_ptr<models::GameModel> GameDataFolder::loadGameModel() {
    std::shared_ptr<models::GameModel> model;
    try {
        model = std::make_shared<models::GameModel>(parseRoot(GAME_FILE), noPhysics_);
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(GAME_FILE);
    }
    try {
        model->loadScenes(parseRoot(SCENES_FILE));
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(SCENES_FILE);
    }
    // Published only once both files have loaded, so a failure leaves the previous instance in
    // place.
    models::GameModel::instance = model;
    return model;
}

void GameDataFolder::loadBehaviors() {
    try {
        // Cleared before parsing, so a failed load leaves the map empty or partly filled.
        behaviors.clear();
        for (const auto& e : parseRoot(BEHAVIORS_FILE).elements())
            behaviors[DataText::intAtt(e, "id")] = BehaviorReader::readBehavior(e);
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(BEHAVIORS_FILE);
    }
}

void GameDataFolder::loadResources() {
    try {
        // Assigned only after the whole list has been read, so on failure the old resources
        // remain.
        resources = readResourceList(parseRoot(RESOURCES_FILE));
    } catch (const rt::TextError&) {
        DataText::rethrowInFile(RESOURCES_FILE);
    }
}

std::vector<std::shared_ptr<AbstractReader>> GameDataFolder::makeReaders() {
    std::vector<std::shared_ptr<AbstractReader>> readers;
    readers.push_back(std::make_shared<BackgroundReader>());
    readers.push_back(std::make_shared<SoundReader>());
    readers.push_back(std::make_shared<TilesetReader>());
    readers.push_back(std::make_shared<ActorTypeReader>());
    readers.push_back(std::make_shared<SpriteReader>());
    readers.push_back(std::make_shared<FontReader>());
    return readers;
}

std::map<int, std::shared_ptr<models::Resource>> GameDataFolder::readResourceList(const rt::Xml& list) {
    auto readers = makeReaders();
    std::map<int, std::shared_ptr<models::Resource>> out;
    for (const auto& e : list.elements()) {
        // The atlas is optional and defaults to 0, unlike the id and name, which are read
        // unconditionally.
        int atlas = e.has("atlasID") ? DataText::intAtt(e, "atlasID") : 0;
        int id = DataText::intAtt(e, "id");
        std::string type = e.name();
        std::string name = e.att("name");
        std::shared_ptr<models::Resource> resource;
        for (const auto& reader : readers) {
            if (!reader->accepts(type)) continue;
            resource = reader->read(id, atlas, type, name, e);
            // The first match wins, so the order in makeReaders decides if two readers accept the
            // same type.
            break;
        }
        // Stored even when null, and a repeated id replaces the earlier resource.
        out[id] = resource;
    }
    return out;
}

}  // namespace com::brevant::io
