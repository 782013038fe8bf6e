#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace member_table {

// What one class must answer by name: members (fields and methods, its own or
// inherited) and its own statics (fields and functions).
struct ClassTable {
    const char* className;
    std::vector<const char*> members;
    std::vector<const char*> statics = {};
};

inline void expectReachable(const ClassTable& t) {
    const rt::Class* cls = rt::findClass(t.className);
    ASSERT_TRUE(cls) << "no class registered as " << t.className;
    for (const char* name : t.members)
        EXPECT_TRUE(cls->findField(name) || cls->findMethod(name))
            << t.className << " has no field or method " << name;
    for (const char* name : t.statics)
        EXPECT_TRUE(cls->findStaticField(name) || cls->findStaticMethod(name))
            << t.className << " has no static " << name;
}

// The named fields appear in the class's field list in this order (others may stand between).
inline void expectFieldOrder(const char* className, const std::vector<const char*>& order) {
    const rt::Class* cls = rt::findClass(className);
    ASSERT_TRUE(cls) << className;
    std::vector<std::string> all = cls->fieldNames();
    std::size_t at = 0;
    for (const char* name : order) {
        while (at < all.size() && all[at] != name) ++at;
        EXPECT_LT(at, all.size()) << className << ": field " << name << " missing or out of declaration order";
        if (at == all.size()) return;
    }
}

}  // namespace member_table
