/*
 * Runs listener lists through the static invokeListeners family and checks what each callback
 * receives and which callbacks still run. A listener gets the event's values followed by the list
 * itself, so it can edit the list during the walk. The tests pin down how the walk copes with such
 * edits, with null entries and with two sorts of exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "runtime/TextError.h"

using com::brevant::Engine;

namespace {

// The log is held by reference and must outlive the returned function; the name is copied.
rt::Function recorder(std::vector<std::string>& log, std::string name) {
    return rt::Function([&log, name](const rt::Args&) {
        log.push_back(name);
        return rt::Dynamic();
    });
}

TEST(EngineListeners, ListenerGetsEventArgumentsThenItsList) {
    auto list = rt::Array::make();
    rt::Args seen;
    list->push(rt::Function([&](const rt::Args& a) {
        seen = a;
        return rt::Dynamic();
    }));
    // The digit in the runner's name counts the list too: three event values plus the list make
    // four arguments.
    Engine::invokeListeners4(list, 1, "two", 3.5);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], rt::Dynamic(1));
    EXPECT_EQ(seen[1], rt::Dynamic("two"));
    EXPECT_EQ(seen[2], rt::Dynamic(3.5));
    EXPECT_EQ(seen[3].array(), list);
}

TEST(EngineListeners, SelfRemovalDoesNotSkipTheNextAndNoneRunsTwice) {
    std::vector<std::string> log;
    auto list = rt::Array::make();
    // Declared before it is assigned so that the callback, which captures it by reference, can
    // name itself when it asks for removal.
    rt::Function self;
    self = rt::Function([&](const rt::Args& a) {
        log.push_back("self");
        // The last argument is the running list. Removing entry 1 moves "next" from index 2 to
        // index 1, so the walk must look at index 1 again.
        a.back().array()->remove(rt::Dynamic(self));
        return rt::Dynamic();
    });
    list->push(recorder(log, "first"));
    list->push(self);
    list->push(recorder(log, "next"));
    Engine::invokeListeners(list);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "self", "next"}));
    EXPECT_EQ(list->length(), 2);
}

TEST(EngineListeners, ListenerAddedDuringTheRunRunsInTheSameRun) {
    std::vector<std::string> log;
    auto list = rt::Array::make();
    list->push(rt::Function([&](const rt::Args& a) {
        log.push_back("adder");
        // The length is 1 just on the first call, so the listener adds a single entry even if it
        // were run again.
        if (a.back().array()->length() == 1) a.back().array()->push(recorder(log, "added"));
        return rt::Dynamic();
    }));
    Engine::invokeListeners(list);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "added"}));
}

TEST(EngineListeners, TextErrorsAreTracedWithTheRunnerPositionAndTheRestRun) {
    struct Case {
        int args;
        std::string expected;
    };
    // The number in the trace differs by runner, and the whole captured output is compared, so
    // changing either the position or the format breaks these cases.
    const Case cases[] = {{0, "Engine:4040: boom\n"}, {1, "Engine:4067: boom\n"}, {2, "Engine:4094: boom\n"}};
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto list = rt::Array::make();
        list->push(rt::Function([](const rt::Args&) -> rt::Dynamic { throw rt::TextError("boom"); }));
        list->push(recorder(log, "after"));
        testing::internal::CaptureStdout();
        if (c.args == 0) Engine::invokeListeners(list);
        if (c.args == 1) Engine::invokeListeners2(list, 1);
        if (c.args == 2) Engine::invokeListeners3(list, 1, 2);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
        EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    }
}

TEST(EngineListeners, NullEntryIsTracedAndSkipped) {
    std::vector<std::string> log;
    auto list = rt::Array::make({rt::Dynamic(), rt::Dynamic(recorder(log, "after"))});
    testing::internal::CaptureStdout();
    Engine::invokeListeners(list);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine:4040: Null Function Pointer\n");
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

// A std::runtime_error is not absorbed as rt::TextError is: it leaves the runner at once, and the
// second listener is not reached.
TEST(EngineListeners, OtherErrorsPropagateAndStopTheList) {
    std::vector<std::string> log;
    auto list = rt::Array::make();
    list->push(rt::Function([](const rt::Args&) -> rt::Dynamic { throw std::runtime_error("fatal"); }));
    list->push(recorder(log, "after"));
    EXPECT_THROW(Engine::invokeListeners2(list, 0), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

TEST(EngineListeners, MissingListIsNoError) { EXPECT_NO_THROW(Engine::invokeListeners(nullptr)); }

}  // namespace
