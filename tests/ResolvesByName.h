#pragma once

#include <string_view>

#include "runtime/Class.h"

namespace wgtest {

// Whether a name is one of the class's own statics: a field or a function.
inline bool isOwnStatic(const rt::Class& cls, std::string_view name) {
    return cls.findStaticField(name) || cls.findStaticMethod(name);
}

// Whether a name resolves on a class by name: a field, a method or a static,
// its own or a base's. Every layer's member tables check through this.
inline bool resolvesByName(const rt::Class& cls, std::string_view name) {
    for (const rt::Class* c = &cls; c; c = c->base())
        if (c->findField(name) || c->findMethod(name) || isOwnStatic(*c, name)) return true;
    return false;
}

}  // namespace wgtest
