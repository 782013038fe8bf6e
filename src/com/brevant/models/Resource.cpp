/*
 * Gives game resources their identity and finds them, their images and their atlas state. Two
 * sources are used: the com.brevant.Data class, reached by name through reflection, and, where
 * that is absent, plain files or the engine's game-data access. Most lookups here answer with null
 * or false when something is missing, so callers have to test the result. Class registration for
 * the resource types and the reflected members of Resource itself close the file.
 */
#include "com/brevant/models/Resource.h"

#include <filesystem>

#include "com/brevant/Engine.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/SoundChannel.h"
#include "com/brevant/models/actor/ActorType.h"
#include "com/brevant/models/actor/Animation.h"
#include "com/brevant/models/actor/Sprite.h"
#include "com/brevant/models/background/ColorBackground.h"
#include "com/brevant/models/background/GradientBackground.h"
#include "com/brevant/models/background/ImageBackground.h"
#include "com/brevant/models/background/ScrollingBackground.h"
#include "com/brevant/models/scene/Autotile.h"
#include "com/brevant/models/scene/AutotileFormat.h"
#include "com/brevant/models/scene/Corners.h"
#include "com/brevant/models/scene/Layer.h"
#include "com/brevant/models/scene/ScrollingBitmap.h"
#include "com/brevant/models/scene/Tile.h"
#include "com/brevant/models/scene/TileLayer.h"
#include "com/brevant/models/scene/Tileset.h"
#include "com/brevant/models/scene/layers/BackgroundLayer.h"
#include "com/brevant/models/scene/layers/RegularLayer.h"
#include "com/brevant/models/GameDataAccess.h"
#include "com/brevant/models/GameModel.h"
#include "platform/media/BitmapData.h"
#include "platform/system/Assets.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/TextError.h"
#include "runtime/Trace.h"

namespace com::brevant::models {

namespace {

// The game-data holder once it exists; resources are also built by tools and
// tests that run without it.
rt::Ref<rt::Object> dataInstance() {
    // Null has two meanings here: the class is not registered, or it is registered but its
    // instance is not set yet. getResource tells the two apart with its own findClass call.
    const rt::Class* cls = rt::findClass("com.brevant.Data");
    if (!cls) return nullptr;
    return rt::getStatic(*cls, "instance").object();
}

// Asks the asset library first and then tries the path as a PNG on disk. A file that is absent
// gives null silently; one that fails to decode gives null with a trace line.
std::shared_ptr<platform::media::BitmapData> loadImageFile(const std::string& path) {
    if (auto image = platform::system::Assets::getBitmapData(path, false)) return image;
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    try {
        return platform::media::BitmapData::fromPngFile(path);
    } catch (const std::exception& e) {
        rt::traceHere(path + ": " + e.what());
        return nullptr;
    }
}

}  // namespace

// ID 7 and name "hero" give the sID "7,hero". The name read there is the member, because name_ has
// already been moved from; this needs name to be declared before sID in the class, since members
// are initialised in declaration order.
Resource::Resource(int ID_, std::string name_, int atlasID_)
    : ID(ID_), name(std::move(name_)), atlasID(atlasID_), sID(std::to_string(ID_) + "," + name) {}

bool Resource::isAtlasActive() const {
    auto model = GameModel::instance;
    // While the game data is loading, the first resource read builds the game
    // description, atlases included; nothing here starts a load of its own.
    if (!model && dataInstance()) {
        try {
            model = GameModel::get();
        } catch (const std::exception&) {
            // A game data without its description: no atlas is active.
            return false;
        }
    }
    // Without a model, with an unknown atlasID or with a null atlas entry the answer is false, so
    // an atlas counts as active only when it is found and flagged so.
    if (!model) return false;
    auto it = model->atlases.find(atlasID);
    return it != model->atlases.end() && it->second && it->second->active;
}

std::shared_ptr<platform::media::BitmapData> Resource::getGraphicAsset(const std::string& key,
                                                                       const std::string& path) {
    // The key matters only to the game-data holder. The file fallback ignores it and keeps no
    // cache, so repeated calls go through loadImageFile again.
    if (auto data = dataInstance(); data && rt::hasMethod(data, "getGraphicAsset"))
        return rt::callMethod(data, "getGraphicAsset", {key, path}).objectAs<platform::media::BitmapData>();
    return loadImageFile(path);
}

// Drops just the cache entry; an image that others still hold through a shared_ptr stays alive.
// Without a holder, or without its resourceAssets map, there is nothing to remove and the call
// does nothing.
void Resource::removeGraphicAsset(const std::string& key) {
    auto data = dataInstance();
    if (!data || !rt::hasField(data, "resourceAssets")) return;
    if (auto cache = rt::getField(data, "resourceAssets").stringMap()) cache->remove(key);
}

std::shared_ptr<Resource> Resource::getResource(int id) {
    // With a game-data class, only its loaded instance is asked: looking a resource up never loads the game.
    if (rt::findClass("com.brevant.Data")) {
        auto data = dataInstance();
        if (!data || !rt::hasField(data, "resources")) return nullptr;
        rt::Dynamic map = rt::getField(data, "resources");
        if (auto ints = map.intMap()) return ints->get(id).objectAs<Resource>();
        return nullptr;
    }
    if (!Engine::engine) return nullptr;
    // Only a TextError is turned into a missing resource; other exceptions reach the caller.
    try {
        auto* access = Engine::engine->gameData();
        return access ? access->getResource(id) : nullptr;
    } catch (const rt::TextError& e) {
        // No game data to ask: the resource is missing like any unknown id.
        rt::traceHere(std::string("No game data for resource ") + std::to_string(id) + ": " + e.what());
        return nullptr;
    }
}

// IMG_BASE is read at each call, so a changed value takes effect at once. With "2x" the result is
// "assets/graphics/2x/", and the closing slash lets a file name be appended directly.
std::string Resource::imageFolder() { return "assets/graphics/" + Engine::IMG_BASE + "/"; }

void Resource::registerClasses() {
    rt::registerClass<Resource>();
    rt::registerClass<Atlas>();
    rt::registerClass<actor::ActorType>();
    rt::registerClass<actor::Sprite>();
    rt::registerClass<actor::Animation>();
    rt::registerClass<Sound>();
    rt::registerClass<SoundChannel>();
    rt::registerClass<Font>();
    rt::registerClass<background::ImageBackground>();
    rt::registerClass<background::ScrollingBackground>();
    rt::registerClass<background::ColorBackground>();
    rt::registerClass<background::GradientBackground>();
    rt::registerClass<scene::layers::RegularLayer>();
    rt::registerClass<scene::Layer>();
    rt::registerClass<scene::layers::BackgroundLayer>();
    rt::registerClass<scene::ScrollingBitmap>();
    rt::registerClass<scene::Tileset>();
    rt::registerClass<scene::Tile>();
    rt::registerClass<scene::TileLayer>();
    rt::registerClass<scene::Autotile>();
    rt::registerClass<scene::Corners>();
    rt::registerClass<scene::AutotileFormat>();
}

// These strings are the names that reflection looks up, so renaming a C++ member must leave them
// alone. The static lookups, such as getResource, are not exposed here.
void Resource::describe(rt::ClassBuilder<Resource>& c) {
    c.name("com.brevant.models.Resource")
        .field("ID", &Resource::ID)
        .field("atlasID", &Resource::atlasID)
        .field("name", &Resource::name)
        .field("sID", &Resource::sID)
        .method("loadGraphics", &Resource::loadGraphics)
        .method("unloadGraphics", &Resource::unloadGraphics)
        .method("isAtlasActive", &Resource::isAtlasActive)
        .method("toString", &Resource::toString);
}

}  // namespace com::brevant::models
