/*
 * Builds an atlas record and registers it with the runtime under its class name, so that it can be
 * created and its fields reached by name.
 */
#include "com/brevant/models/Atlas.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

Atlas::Atlas(int ID_, std::string name_, bool allScenes_, std::vector<int> members_)
    : ID(ID_), name(std::move(name_)), allScenes(allScenes_), active(allScenes_), members(std::move(members_)) {}

void Atlas::describe(rt::ClassBuilder<Atlas>& c) {
    c.name("com.brevant.models.Atlas")
        .factory([](const rt::Args& a) {
            // Arguments are taken by position: ID, name, allScenes, members. There is none for
            // active, which the constructor copies from allScenes.
            return std::make_shared<Atlas>(rt::detail::argAt(a, 0).toInt(),
                                           rt::fromDynamic<std::string>(rt::detail::argAt(a, 1)),
                                           rt::detail::argAt(a, 2).toFlag(),
                                           rt::fromDynamic<std::vector<int>>(rt::detail::argAt(a, 3)));
        })
        .field("ID", &Atlas::ID)
        .field("name", &Atlas::name)
        .field("allScenes", &Atlas::allScenes)
        .field("active", &Atlas::active)
        .field("members", &Atlas::members);
}

}  // namespace com::brevant::models
