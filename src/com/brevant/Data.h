#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/models/GameDataAccess.h"
#include "runtime/Array.h"
#include "runtime/IntMap.h"
#include "runtime/Object.h"
#include "runtime/StringMap.h"
#include "runtime/Xml.h"

namespace platform::media {
class BitmapData;
}
namespace rt {
class Class;
}

namespace com::brevant {

class AssetLoader;
namespace io {
class AbstractReader;
}

// The single holder of the game data: the four game documents, every
// resource by id and by name, the behaviour definitions, the image cache and
// the atlas loading. It reads everything on its first use.
class Data : public rt::Object, public models::GameDataAccess {
public:
    static void describe(rt::ClassBuilder<Data>& c);

    static constexpr const char* GAME_FILE = "assets/data/game.xml";
    static constexpr const char* RESOURCES_FILE = "assets/data/resources.xml";
    static constexpr const char* SCENES_FILE = "assets/data/scenes.xml";
    static constexpr const char* BEHAVIORS_FILE = "assets/data/behaviors.xml";
    static constexpr const char* SETTINGS_CLASS = "scripts.MyAssets";

    static rt::Ref<Data> instance;
    static rt::Ref<AssetLoader> theLoader;

    // The single Data, made and loaded on the first call.
    static rt::Ref<Data> get();
    // Forgets the loaded data (tests load several games).
    static void reset();

    // Checks that the game description can be read.
    Data();
    ~Data() override;

    rt::Ref<AssetLoader> loader;
    rt::Ref<rt::Object> preloader;
    std::vector<std::shared_ptr<io::AbstractReader>> readers;
    rt::Xml gameXML;
    rt::Xml resourceListXML;
    rt::Xml sceneListXML;
    rt::Xml behaviorListXML;
    rt::Ref<rt::IntMap> scenesXML;
    rt::Ref<rt::IntMap> resources;
    rt::Ref<rt::StringMap> resourceMap;
    rt::Ref<rt::StringMap> resourceAssets;
    rt::Ref<rt::IntMap> behaviors;

    // Progress of the first load; nothing shows it.
    void updatePreloader(int) {}
    void loadAll();
    void loadReaders();
    void loadBehaviors();
    void loadResources();
    void readResourceXML(const rt::Xml& list);
    rt::Ref<rt::Object> readResource(int ID, int atlasID, const std::string& type, const std::string& name,
                                     const rt::Xml& xml);
    rt::Ref<rt::Array> getResourcesOfType(const rt::Class* type);
    rt::Ref<rt::Array> getAllActorTypes();
    std::shared_ptr<platform::media::BitmapData> getGraphicAsset(const std::string& key, const std::string& url);
    void loadAtlas(int atlasID);
    void unloadAtlas(int atlasID);

    std::optional<std::string> readText(const std::string& path) override;
    std::optional<std::vector<std::uint8_t>> readBytes(const std::string& path) override;
    std::shared_ptr<models::Resource> getResource(int id) override;
    bool noPhysics() const override;
    double physicsScale() const override;

private:
    rt::Xml readDocument(const char* file);
    void buildGameModel();
};

}  // namespace com::brevant
