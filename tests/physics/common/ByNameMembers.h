#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "ResolvesByName.h"

// One class and the member names it must answer to by name.
struct ByNameMembers {
    const char* className;
    std::vector<const char*> names;
};

// Each name must resolve as a field, a method or a static of the class or one of its bases; every
// miss is reported as "class.member".
inline void expectReachableByName(const std::vector<ByNameMembers>& table) {
    for (const auto& row : table) {
        const rt::Class* cls = rt::findClass(row.className);
        if (!cls) {
            ADD_FAILURE() << "class not registered: " << row.className;
            continue;
        }
        for (const char* name : row.names)
            EXPECT_TRUE(wgtest::resolvesByName(*cls, name)) << "not reachable by name: " << row.className << "." << name;
    }
}
