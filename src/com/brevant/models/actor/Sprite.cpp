/*
 * Passes loading and unloading of graphics on to a sprite's animations, and exposes the sprite by
 * name. The sprite holds no bitmaps itself, so both calls do nothing while the animation map is
 * empty.
 */
#include "com/brevant/models/actor/Sprite.h"

#include "com/brevant/models/actor/Animation.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

Sprite::Sprite(int ID_, int atlasID_, std::string name_, int width_, int height_, int defaultAnimation_)
    : Resource(ID_, std::move(name_), atlasID_), width(width_), height(height_), defaultAnimation(defaultAnimation_) {}

void Sprite::loadGraphics() {
    // An id may be mapped to null; such entries are skipped here and in unloadGraphics.
    for (auto& [id, animation] : animations)
        if (animation) animation->loadGraphics();
}

void Sprite::unloadGraphics() {
    for (auto& [id, animation] : animations)
        if (animation) animation->unloadGraphics();
}

void Sprite::describe(rt::ClassBuilder<Sprite>& c) {
    c.name("com.brevant.models.actor.Sprite")
        .base<Resource>()
        .field("width", &Sprite::width)
        .field("height", &Sprite::height)
        .field("defaultAnimation", &Sprite::defaultAnimation)
        .property(
            "animations",
            [](Sprite& s) {
                // Built anew on each read, so adding an entry to this map does not add an
                // animation to the sprite.
                auto map = rt::IntMap::make();
                for (auto& [id, animation] : s.animations) map->set(id, rt::toDynamic(animation));
                return rt::Dynamic(map);
            },
            nullptr)
        .method("loadGraphics", &Sprite::loadGraphics)
        .method("unloadGraphics", &Sprite::unloadGraphics);
}

}  // namespace com::brevant::models::actor
