/*
 * Loads the whole game once and then serves it from memory. get() makes the single instance,
 * creates the settings object by name and runs loadAll(), which parses the four documents, makes
 * the readers, then fills behaviours, images and resources. buildGameModel() turns the game
 * document and the scene list into the shared GameModel. Later calls hand out the same instance;
 * an error during the load clears it, so the next call starts again. Atlas calls look the atlas up
 * in that model and pass the request on to its member resources.
 */
#include "com/brevant/Data.h"

#include "DefaultAssetLibrary.h"
#include "com/brevant/AssetLoader.h"
#include "com/brevant/Engine.h"
#include "com/brevant/io/AbstractReader.h"
#include "com/brevant/io/BehaviorReader.h"
#include "com/brevant/io/DataText.h"
#include "com/brevant/io/XmlElement.h"
#include "com/brevant/io/GameDataFolder.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Resource.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Sprite.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "platform/system/ByteArray.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant {

using platform::system::Assets;

rt::Ref<Data> Data::instance;
rt::Ref<AssetLoader> Data::theLoader;

namespace {

const char* FILE_NAME = "Data";

// Why the asset list could not serve a file, when the library knows.
std::string manifestNote() {
    // The cast gives null when the registered library is of another class; the message then
    // carries no note.
    auto library = std::dynamic_pointer_cast<DefaultAssetLibrary>(Assets::getLibrary("default"));
    if (!library || library->manifestProblem().empty()) return "";
    return "; " + library->manifestProblem();
}

std::string missing(const std::string& file) { return file + ": the file is missing or empty" + manifestNote(); }

}  // namespace

Data::Data() {
    // The text is read here just to prove it is there. Parsing waits for loadAll(), which fetches
    // the same file again.
    auto text = Assets::getText(GAME_FILE);
    if (!text || text->empty())
        throw rt::TextError("Data - Could not load game. Check your logs for a possible cause (likely a bad MP3 file). (" +
                            missing(GAME_FILE) + ")");
}

Data::~Data() = default;

rt::Ref<Data> Data::get() {
    // The asset access serves the game files; make sure it has the library.
    DefaultAssetLibrary::install();
    if (instance) {
        // Readers that run during the first load ask for the game description before it is built.
        instance->buildGameModel();
        return instance;
    }
    // Assigned before anything is loaded, so a reader that calls get() during the load finds this
    // instance instead of starting a second load. If the constructor throws, instance stays null.
    instance = std::make_shared<Data>();
    try {
        auto settings = rt::createInstance(SETTINGS_CLASS, {});
        theLoader = std::dynamic_pointer_cast<AssetLoader>(settings);
        // Without the game's settings (an engine on its own) nothing is preloaded and no scene is named.
        if (!theLoader) rt::traceHere(std::string("Warning: no project settings class ") + SETTINGS_CLASS);
        instance->loader = theLoader;
        instance->loadAll();
        // Does nothing if a reader already had the model built during loadAll(). It has to come
        // before the documents it reads are dropped.
        instance->buildGameModel();
        // The description now holds what the game document and the scene list said.
        instance->gameXML = rt::Xml();
        instance->sceneListXML = rt::Xml();
        instance->scenesXML = nullptr;
    } catch (...) {
        // A half-read game must not be handed out later.
        instance = nullptr;
        // Both statics are null again before the error travels on, so the next get() repeats the
        // load from the start.
        theLoader = nullptr;
        throw;
    }
    return instance;
}

// GameModel::instance is separate and stays set. Engine::resetStatics() clears it as well;
// otherwise buildGameModel() would keep the old description.
void Data::reset() {
    instance = nullptr;
    theLoader = nullptr;
}

rt::Xml Data::readDocument(const char* file) {
    auto text = Assets::getText(file);
    if (!text || text->empty()) throw rt::TextError(missing(file));
    rt::Xml root = rt::Xml::parse(*text, file).firstElement();
    if (!root) throw rt::TextError(std::string(file) + ": the document has no root element");
    return root;
}

// All four documents are parsed first, so a broken one stops the load before a resource is built.
// The readers must exist before loadResources(), because readResource() chooses among them.
void Data::loadAll() {
    gameXML = readDocument(GAME_FILE);
    resourceListXML = readDocument(RESOURCES_FILE);
    sceneListXML = readDocument(SCENES_FILE);
    behaviorListXML = readDocument(BEHAVIORS_FILE);
    updatePreloader(5);
    loadReaders();
    loadBehaviors();
    updatePreloader(15);
    loadResources();
    updatePreloader(90);
    scenesXML = rt::IntMap::make();
    if (loader) loader->loadScenes(scenesXML);
    updatePreloader(100);
    // Both lists are used up by now. gameXML and sceneListXML stay, because get() still builds the
    // model from them.
    resourceListXML = rt::Xml();
    behaviorListXML = rt::Xml();
}

void Data::loadReaders() { readers = io::GameDataFolder::makeReaders(); }

void Data::loadBehaviors() {
    behaviors = rt::IntMap::make();
    try {
        for (const auto& e : behaviorListXML.elements())
            behaviors->set(io::DataText::intAtt(e, "id"), rt::Dynamic(io::BehaviorReader::readBehavior(e)));
    } catch (const rt::TextError&) {
        io::DataText::rethrowInFile(BEHAVIORS_FILE);
    }
}

void Data::loadResources() {
    resourceAssets = rt::StringMap::make();
    // The preloaded images go in before the resource list is read, so getGraphicAsset() already
    // finds them when a resource asks for one.
    if (loader) loader->loadResources(resourceAssets);
    updatePreloader(65);
    try {
        readResourceXML(resourceListXML);
    } catch (const rt::TextError&) {
        io::DataText::rethrowInFile(RESOURCES_FILE);
    }
    // A second index, by name. The prefix keeps a sprite apart from another resource of the same
    // name: a sprite called Hero is stored as Sprite_Hero, the other as Hero. Entries that are no
    // Resource are skipped.
    resourceMap = rt::StringMap::make();
    for (const auto& [id, value] : resources->entries()) {
        auto r = value.objectAs<models::Resource>();
        if (!r) continue;
        bool sprite = std::dynamic_pointer_cast<models::actor::Sprite>(r) != nullptr;
        resourceMap->set(sprite ? "Sprite_" + r->name : r->name, r);
    }
}

// The tag name is the type that the readers are asked about, and a missing atlasID means atlas 0.
// An element that no reader accepts is stored as null under its id.
void Data::readResourceXML(const rt::Xml& list) {
    resources = rt::IntMap::make();
    for (const auto& e : list.elements()) {
        int atlas = e.has("atlasID") ? io::DataText::intAtt(e, "atlasID") : 0;
        int id = io::DataText::intAtt(e, "id");
        std::string type = e.name();
        std::string name = e.att("name");
        resources->set(id, rt::Dynamic(readResource(id, atlas, type, name, e)));
    }
}

rt::Ref<rt::Object> Data::readResource(int ID, int atlasID, const std::string& type, const std::string& name,
                                       const rt::Xml& xml) {
    // A list written by name may hold entries that are no reader.
    for (const auto& reader : readers)
        if (reader && reader->accepts(type)) return reader->read(ID, atlasID, type, name, xml);
    return nullptr;
}

rt::Ref<rt::Array> Data::getResourcesOfType(const rt::Class* type) {
    auto out = rt::Array::make();
    if (!resources) return out;
    for (const auto& [id, value] : resources->entries())
        if (!value.isNull() && rt::instanceOf(value, type)) out->push(value);
    return out;
}

rt::Ref<rt::Array> Data::getAllActorTypes() {
    auto out = rt::Array::make();
    if (!resources) return out;
    for (const auto& [id, value] : resources->entries())
        if (value.objectAs<models::actor::ActorType>()) out->push(value);
    return out;
}

// The cache goes by key alone: a second call with the same key returns the first image, whatever
// url it passes. A failed load stores null, which counts as absent, so the next call tries again.
std::shared_ptr<platform::media::BitmapData> Data::getGraphicAsset(const std::string& key, const std::string& url) {
    if (!resourceAssets) resourceAssets = rt::StringMap::make();
    if (resourceAssets->get(key).isNull()) {
        auto image = Assets::getBitmapData(url, false);
        resourceAssets->set(key, image ? rt::Dynamic(image) : rt::Dynamic());
    }
    return resourceAssets->get(key).objectAs<platform::media::BitmapData>();
}

namespace {

std::shared_ptr<models::Atlas> atlasOf(int atlasID) {
    auto model = models::GameModel::instance;
    if (!model) return nullptr;
    auto found = model->atlases.find(atlasID);
    return found == model->atlases.end() ? nullptr : found->second;
}

}  // namespace

void Data::loadAtlas(int atlasID) {
    rt::trace(FILE_NAME, 324, "Load Atlas: " + std::to_string(atlasID));
    auto atlas = atlasOf(atlasID);
    if (!atlas || atlas->active) return;
    // Set before the members load, so a nested request for the same atlas returns at once.
    atlas->active = true;
    for (int id : atlas->members)
        if (auto r = getResource(id)) r->loadGraphics();
}

void Data::unloadAtlas(int atlasID) {
    rt::trace(FILE_NAME, 347, "Unload Atlas: " + std::to_string(atlasID));
    auto atlas = atlasOf(atlasID);
    if (!atlas || !atlas->active) return;
    atlas->active = false;
    for (int id : atlas->members)
        if (auto r = getResource(id)) r->unloadGraphics();
}

// The model is published at the end, so an error in either document leaves GameModel::instance
// null. While gameXML is empty the call does nothing.
void Data::buildGameModel() {
    if (models::GameModel::instance || !gameXML) return;
    std::shared_ptr<models::GameModel> model;
    try {
        model = std::make_shared<models::GameModel>(gameXML, noPhysics());
    } catch (const rt::TextError&) {
        io::DataText::rethrowInFile(GAME_FILE);
    }
    try {
        model->loadScenes(sceneListXML);
    } catch (const rt::TextError&) {
        io::DataText::rethrowInFile(SCENES_FILE);
    }
    models::GameModel::instance = model;
}

std::optional<std::string> Data::readText(const std::string& path) { return Assets::getText(path); }

std::optional<std::vector<std::uint8_t>> Data::readBytes(const std::string& path) {
    auto bytes = Assets::getBytes(path);
    if (!bytes) return std::nullopt;
    return bytes->bytes();
}

std::shared_ptr<models::Resource> Data::getResource(int id) {
    return resources ? resources->get(id).objectAs<models::Resource>() : nullptr;
}

// Engine::construct() settles this flag before begin() calls Data::get(), so the model is built
// with the right value.
bool Data::noPhysics() const { return Engine::NO_PHYSICS; }

double Data::physicsScale() const { return Engine::physicsScale; }

namespace {

// The game documents cross by name as element values.
std::function<rt::Dynamic(Data&)> xmlGetter(rt::Xml Data::*member) {
    // The member pointer chooses the document, so one getter and one setter serve all four.
    return [member](Data& d) { return io::XmlElement::wrap(d.*member); };
}

std::function<void(Data&, const rt::Dynamic&)> xmlSetter(rt::Xml Data::*member) {
    return [member](Data& d, const rt::Dynamic& v) { d.*member = io::XmlElement::unwrap(v); };
}

}  // namespace

void Data::describe(rt::ClassBuilder<Data>& c) {
    c.name("com.brevant.Data")
        .field("loader", &Data::loader)
        .field("preloader", &Data::preloader)
        .field("readers", &Data::readers)
        .property("gameXML", xmlGetter(&Data::gameXML), xmlSetter(&Data::gameXML))
        .property("resourceListXML", xmlGetter(&Data::resourceListXML), xmlSetter(&Data::resourceListXML))
        .property("sceneListXML", xmlGetter(&Data::sceneListXML), xmlSetter(&Data::sceneListXML))
        .property("behaviorListXML", xmlGetter(&Data::behaviorListXML), xmlSetter(&Data::behaviorListXML))
        .field("scenesXML", &Data::scenesXML)
        .field("resources", &Data::resources)
        .field("resourceMap", &Data::resourceMap)
        .field("resourceAssets", &Data::resourceAssets)
        .field("behaviors", &Data::behaviors)
        .method("updatePreloader", &Data::updatePreloader)
        .method("loadAll", &Data::loadAll)
        .method("loadReaders", &Data::loadReaders)
        .method("loadBehaviors", &Data::loadBehaviors)
        .method("loadResources", &Data::loadResources)
        .rawMethod("readResourceXML",
                   [](Data& d, const rt::Args& a) {
                       d.readResourceXML(io::XmlElement::unwrap(rt::detail::argAt(a, 0)));
                       return rt::Dynamic();
                   })
        .rawMethod("readResource",
                   [](Data& d, const rt::Args& a) {
                       using rt::detail::argAt;
                       return rt::toDynamic(d.readResource(argAt(a, 0).toInt(), argAt(a, 1).toInt(),
                                                           argAt(a, 2).toText(), argAt(a, 3).toText(),
                                                           io::XmlElement::unwrap(argAt(a, 4))));
                   })
        .rawMethod("getResourcesOfType",
                   [](Data& d, const rt::Args& a) {
                       return rt::Dynamic(d.getResourcesOfType(rt::findClass(rt::detail::argAt(a, 0).toText())));
                   })
        .method("getAllActorTypes", &Data::getAllActorTypes)
        .method("getGraphicAsset", &Data::getGraphicAsset)
        .method("loadAtlas", &Data::loadAtlas)
        .method("unloadAtlas", &Data::unloadAtlas)
        .staticField("instance", &instance)
        .staticField("theLoader", &theLoader)
        .staticMethod("get", &Data::get);
}

}  // namespace com::brevant
