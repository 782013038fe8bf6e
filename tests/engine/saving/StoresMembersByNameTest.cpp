#include <gtest/gtest.h>

#include "RootClasses.h"
#include "com/brevant/EngineClasses.h"
#include "runtime/MemberTable.h"

namespace {

TEST(StoresMembersByNameTest, EveryListedMemberResolves) {
    com::brevant::registerEngineClasses();
    registerRootClasses();
    member_table::expectReachable({"platform.system.SharedObject",
                                   {"data", "size", "localPath", "name", "clear", "close", "flush", "setProperty",
                                    "get_size"},
                                   {"getLocal", "getFilePath", "mkdir", "resolveClass"}});
    member_table::expectFieldOrder("platform.system.SharedObject", {"data", "size", "localPath", "name"});
    member_table::expectReachable(
        {"AttributeSaving", {}, {"_so", "saveData", "loadData", "checkData", "printData"}});
}

}  // namespace
