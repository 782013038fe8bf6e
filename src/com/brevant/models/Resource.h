#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>

namespace platform::media {
class BitmapData;
}

namespace com::brevant::models {

// Base of every loadable resource of the game data. What a resource holds
// beyond its description (images, decoded sounds) follows its atlas.
class Resource : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Resource>& c);
    // Registers every resource, layer and tile class by name.
    static void registerClasses();

    Resource(int ID, std::string name, int atlasID);
    virtual ~Resource() = default;

    virtual void loadGraphics() {}
    virtual void unloadGraphics() {}
    // Whether the atlas this resource belongs to is loaded now.
    bool isAtlasActive() const;
    std::string toString() const override { return sID; }

    // The game data's image cache: the image under key, loaded from path when
    // the key holds none. Null when the file is missing or not an image.
    static std::shared_ptr<platform::media::BitmapData> getGraphicAsset(const std::string& key,
                                                                        const std::string& path);
    // Drops a key from the image cache so that the next load reads the file again.
    static void removeGraphicAsset(const std::string& key);
    // The resource stored under an id in the game data, or null.
    static std::shared_ptr<Resource> getResource(int id);
    // "assets/graphics/" + the scale folder + "/".
    static std::string imageFolder();

    int ID = 0;
    std::string name;
    int atlasID = 0;
    std::string sID;
};

}  // namespace com::brevant::models
