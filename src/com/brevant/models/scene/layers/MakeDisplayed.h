#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "platform/display/DisplayObjectContainer.h"

namespace com::brevant::models::scene::layers {

// Objects that are both reachable by name and on the display list inherit two
// self-reference bases, which std::make_shared leaves unset. The display list
// needs its own (containers hand themselves to their children), so it is the
// one bound here; children added by the constructor, before that binding, are
// added again so that they know their parent.
template <class T, class... A>
std::shared_ptr<T> makeDisplayed(A&&... args) {
    T* raw = new T(std::forward<A>(args)...);
    std::shared_ptr<platform::display::DisplayObject> owner(static_cast<platform::display::DisplayObject*>(raw));
    std::shared_ptr<T> made(owner, raw);
    if constexpr (std::is_base_of_v<platform::display::DisplayObjectContainer, T>) {
        auto children = made->children();
        made->removeChildren();
        for (const auto& child : children) made->addChild(child);
    }
    return made;
}

}  // namespace com::brevant::models::scene::layers
