#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ResolvesByName.h"
#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace wgtest {

// One class and the names it must answer to by name (resolvesByName). Where
// the class's source lists its statics apart, they stand in a list of their
// own and must be the class's own statics.
struct MemberTable {
    std::string className;
    std::vector<std::string> members;
    std::vector<std::string> statics = {};
};

// Every missing name is reported with its class, so one run lists them all.
inline void expectMembers(const std::vector<MemberTable>& tables) {
    for (const MemberTable& t : tables) {
        const rt::Class* cls = rt::findClass(t.className);
        if (!cls) {
            ADD_FAILURE() << "class " << t.className << " is not registered";
            continue;
        }
        for (const std::string& name : t.members)
            EXPECT_TRUE(resolvesByName(*cls, name)) << t.className << " has no member " << name;
        for (const std::string& name : t.statics)
            EXPECT_TRUE(isOwnStatic(*cls, name)) << t.className << " has no static " << name;
    }
}

inline void expectMembers(const std::string& className, const std::vector<std::string>& members) {
    expectMembers({{className, members}});
}

// The words of a text, so a table reads like the list it comes from.
inline std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char ch : text) {
        if (ch == ' ' || ch == '\n') {
            if (!word.empty()) out.push_back(word);
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) out.push_back(word);
    return out;
}

// The named fields appear in the class's field list in this order (others may stand between).
inline void expectFieldOrder(const std::string& className, const std::vector<std::string>& order) {
    const rt::Class* cls = rt::findClass(className);
    ASSERT_TRUE(cls) << "class " << className << " is not registered";
    std::vector<std::string> all = cls->fieldNames();
    std::size_t at = 0;
    for (const std::string& name : order) {
        while (at < all.size() && all[at] != name) ++at;
        EXPECT_LT(at, all.size()) << className << ": field " << name << " missing or out of declaration order";
        if (at == all.size()) return;
    }
}

}  // namespace wgtest
