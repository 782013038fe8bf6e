/*
 * Keeps the membership of a run-time group and offers it by name. Actors enter and leave the
 * group's own list through addChild and removeChild. A reader by name gets a filtered copy
 * instead, so pushing onto that copy adds nobody to the group.
 */
#include "com/brevant/models/actor/Group.h"

#include "com/brevant/models/Actor.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::actor {

// The name inside sID is the member, not the emptied parameter, so name must stay declared before
// sID. ID 3 with name "Foes" gives "[Group 3,Foes]".
Group::Group(int ID_, std::string name_)
    : name(std::move(name_)), ID(ID_), sID("[Group " + std::to_string(ID_) + "," + name + "]") {}

void Group::removeChild(const std::shared_ptr<Actor>& actor) {
    // Null entries, which addChild does not refuse, are not removed through here.
    if (!actor) return;
    std::erase(list, actor);
}

void Group::describe(rt::ClassBuilder<Group>& c) {
    c.name("com.brevant.models.actor.Group")
        .factory([](const rt::Args& a) {
            return std::make_shared<Group>(rt::detail::argAt(a, 0).toInt(),
                                           rt::fromDynamic<std::string>(rt::detail::argAt(a, 1)));
        })
        // Members are held by the engine's own code; by name they read as a fresh list of the living.
        .property("list",
                  [](Group& g) {
                      // Dead or null entries are only left out of the copy; they stay in the
                      // group's list.
                      auto out = rt::Array::make();
                      for (const auto& actor : g.list)
                          if (actor && !actor->destroyed) out->push(rt::Dynamic(actor));
                      return rt::Dynamic(out);
                  })
        .field("name", &Group::name)
        .field("ID", &Group::ID)
        .field("sID", &Group::sID)
        .rawMethod("addChild",
                   [](Group& g, const rt::Args& a) {
                       g.addChild(rt::cast<Actor>(rt::detail::argAt(a, 0)));
                       return rt::Dynamic();
                   })
        .rawMethod("removeChild",
                   [](Group& g, const rt::Args& a) {
                       g.removeChild(rt::castOrNull<Actor>(rt::detail::argAt(a, 0)));
                       return rt::Dynamic();
                   })
        .method("toString", &Group::toString);
}

}  // namespace com::brevant::models::actor
