#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Reflect.h"
#include "ResolvesByName.h"

// Checks that every name of a table resolves on a class by name: a field, a
// method or a static, its own or inherited. A missing one fails naming the
// class and the member.
inline void expectMembers(const std::string& className, const std::vector<std::string>& names) {
    const rt::Class* cls = rt::findClass(className);
    ASSERT_TRUE(cls) << "no class " << className;
    for (const std::string& name : names)
        EXPECT_TRUE(wgtest::resolvesByName(*cls, name)) << className << " has no member " << name;
}

// The words of a text, so the tables read like the lists they come from.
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
