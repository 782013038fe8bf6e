/*
 * Checks that the store classes expose the listed instance and static members by name, and that
 * SharedObject keeps its field order.
 */
#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "MemberTable.h"

namespace {

TEST(StoresMembersByNameTest, EveryListedMemberResolves) {
    // Both registrations come first, because the expectations below name classes only by string.
    com::brevant::registerEngineClasses();
    registerRootClasses();
    wgtest::expectMembers({
        {"platform.system.SharedObject",
         {"data", "size", "localPath", "name", "clear", "close", "flush", "setProperty", "get_size"},
         {"getLocal", "getFilePath", "mkdir", "resolveClass"}},
        {"AttributeSaving", {}, {"_so", "saveData", "loadData", "checkData", "printData"}},
    });
    wgtest::expectFieldOrder("platform.system.SharedObject", {"data", "size", "localPath", "name"});
}

}  // namespace
