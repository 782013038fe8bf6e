#pragma once

#include <memory>
#include <type_traits>

#include "runtime/ClassBuilder.h"
#include "runtime/Object.h"

namespace com::brevant::graphics {

// A member that holds a framework object. Display objects and bitmap data are
// runtime objects and travel as themselves. Graphics surfaces and tile sheets
// are not: by name such a member reads as null, and since no written value can
// be one of them, a write leaves it as it is (the object's own code relies on
// its targets staying in place).
template <class T, class C, class P>
void displayField(rt::ClassBuilder<T>& c, const char* name, P C::*member) {
    if constexpr (std::is_convertible_v<P, rt::Ref<rt::Object>>) {
        c.field(name, member);
    } else {
        (void)member;
        c.property(
            name, [](T&) { return rt::Dynamic(); }, [](T&, const rt::Dynamic&) {});
    }
}

}  // namespace com::brevant::graphics
