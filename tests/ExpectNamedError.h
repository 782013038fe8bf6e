#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/TextError.h"

namespace wgtest {

// The access fails with the runtime's error, and its text names the class and member.
inline void expectNamedError(const std::function<void()>& access, const std::string& classAndMember) {
    try {
        access();
        ADD_FAILURE() << "no error; expected one naming " << classAndMember;
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find(classAndMember), std::string::npos) << e.what();
    }
}

} // namespace wgtest
