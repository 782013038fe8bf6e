/*
 * Registers GroupDef with the runtime, so that by-name code can create one from an id and a name,
 * in that order, and read or write both.
 */
#include "com/brevant/models/GroupDef.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::models {

void GroupDef::describe(rt::ClassBuilder<GroupDef>& c) {
    c.name("com.brevant.models.GroupDef")
        .factory([](const rt::Args& a) {
            return std::make_shared<GroupDef>(rt::detail::argAt(a, 0).toInt(),
                                              rt::fromDynamic<std::string>(rt::detail::argAt(a, 1)));
        })
        .field("ID", &GroupDef::ID)
        .field("name", &GroupDef::name);
}

}  // namespace com::brevant::models
