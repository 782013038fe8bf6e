#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>

#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "ResolvesByName.h"

namespace wgtest {

// One class and the member names it must answer to by name: fields,
// properties, methods and statics, inherited ones included.
struct MemberTable {
    const char* className;
    std::initializer_list<const char*> members;
};

// Every missing name is reported with its class, so one run lists them all.
inline void expectMembers(std::initializer_list<MemberTable> tables) {
    for (const auto& t : tables) {
        const rt::Class* cls = rt::findClass(t.className);
        if (!cls) {
            ADD_FAILURE() << "class " << t.className << " is not registered";
            continue;
        }
        for (const char* m : t.members)
            EXPECT_TRUE(resolvesByName(*cls, m)) << t.className << " has no member " << m;
    }
}

}  // namespace wgtest
