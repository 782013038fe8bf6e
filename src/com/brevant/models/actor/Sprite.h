#pragma once

#include <map>
#include <memory>

#include "com/brevant/models/Resource.h"

namespace com::brevant::models::actor {

class Animation;

// The look of an actor type: its size and its animations by id.
class Sprite : public Resource {
public:
    static void describe(rt::ClassBuilder<Sprite>& c);

    Sprite(int ID, int atlasID, std::string name, int width, int height, int defaultAnimation);

    void loadGraphics() override;
    void unloadGraphics() override;

    int width = 0;
    int height = 0;
    int defaultAnimation = 0;
    std::map<int, std::shared_ptr<Animation>> animations;
};

}  // namespace com::brevant::models::actor
