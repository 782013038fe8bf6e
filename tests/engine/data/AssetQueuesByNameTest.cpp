#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "DefaultAssetLibrary.h"
#include "ExpectNamedError.h"
#include "TestTempDir.h"
#include "runtime/AnonObject.h"
#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Serializer.h"

namespace {

// The library's queues as a script reaches them, and a pop of one.
rt::Dynamic queueByName(const char* name) { return rt::getStatic(*rt::findClass("DefaultAssetLibrary"), name); }
rt::Dynamic popByName(const char* name, bool block) {
    return rt::getProperty(queueByName(name), "pop").function()({rt::Dynamic(block)});
}

// The library's statics are the process's: each test starts and ends with empty queues and no worker.
class AssetQueuesByNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::registerClass<DefaultAssetLibrary>();
        drain();
    }
    void TearDown() override {
        drain();
        // With nothing outstanding, a poll tells a running worker to stop.
        DefaultAssetLibrary::loaded = DefaultAssetLibrary::loading;
        DefaultAssetLibrary::__poll();
    }
    static void drain() {
        while (DefaultAssetLibrary::workerResult.tryPop()) {
        }
        while (DefaultAssetLibrary::workerIncomingQueue.tryPop()) {
        }
    }
};

// A blocking pop nothing will answer fails by name instead of waiting for ever; one with a value
// takes it, a null value included, and a pop that does not wait gives null.
TEST_F(AssetQueuesByNameTest, BlockingPopOfAnEmptyQueueNothingFillsFailsByName) {
    for (const char* name : {"workerIncomingQueue", "workerResult"}) {
        SCOPED_TRACE(name);
        wgtest::expectNamedError([&] { popByName(name, true); }, std::string("DefaultAssetLibrary.") + name + ".pop");
        EXPECT_TRUE(popByName(name, false).isNull());
        rt::getProperty(queueByName(name), "add").function()({rt::Dynamic("first")});
        rt::getProperty(queueByName(name), "add").function()({rt::Dynamic()});
        EXPECT_EQ(popByName(name, true).stringValue(), "first");
        EXPECT_TRUE(popByName(name, true).isNull()) << "a null value in the queue is taken, not refused";
        wgtest::expectNamedError([&] { popByName(name, true); }, std::string("DefaultAssetLibrary.") + name + ".pop");
    }
}

// While the worker runs with a request outstanding, the main thread's blocking pop of the results
// waits for the worker's answer, as the library's own hand-over does. The worker reads a pipe that
// nothing writes to until a moment later.
TEST_F(AssetQueuesByNameTest, BlockingPopOfResultsWaitsForARunningWorker) {
    TestTempDir dir("wg-asset-queues");
    auto records = rt::Array::make();
    records->push(rt::AnonObject::make({{"id", "slow"}, {"path", "slow"}, {"type", "BINARY"}}));
    std::ofstream(dir / "manifest") << rt::Serializer::run(records);
    ASSERT_EQ(::mkfifo((dir / "slow").c_str(), 0600), 0);
    auto library = std::make_shared<DefaultAssetLibrary>(dir.str());
    library->loadBytes("slow", nullptr);
    DefaultAssetLibrary::__poll();
    ASSERT_TRUE(DefaultAssetLibrary::workerThread);
    std::thread late([&dir] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ofstream(dir / "slow") << "read";
    });
    EXPECT_EQ(popByName("workerResult", true).stringValue(), "RESULT");
    late.join();
}

// The counts and the queues are reachable by name: a count left above what the worker was given,
// a request taken from the worker's queue, or a result's mark added by hand leaves the worker
// waiting for a request. The library's own waiting hand-over, and a blocking pop of the results by
// name, then stop instead of waiting with it for ever.
TEST_F(AssetQueuesByNameTest, AWaitForResultsTheWorkerCannotGiveEnds) {
    const struct {
        const char* what;
        void (*derail)(DefaultAssetLibrary&);
    } rows[] = {
        {"the count written above the requests",
         [](DefaultAssetLibrary&) {
             rt::setStatic(*rt::findClass("DefaultAssetLibrary"), "loading",
                           rt::Dynamic(DefaultAssetLibrary::loaded + 1));
         }},
        {"a request taken from the worker's queue",
         [](DefaultAssetLibrary& l) {
             l.__load(rt::Function([](const rt::Args&) { return rt::Dynamic("read"); }), "id", rt::Function());
             EXPECT_EQ(popByName("workerIncomingQueue", false).stringValue(), "WORK");
         }},
        {"a result's mark added by hand",
         [](DefaultAssetLibrary&) {
             rt::setStatic(*rt::findClass("DefaultAssetLibrary"), "loading",
                           rt::Dynamic(DefaultAssetLibrary::loaded + 1));
             rt::getProperty(queueByName("workerResult"), "add").function()({rt::Dynamic("RESULT")});
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        DefaultAssetLibrary l(".");
        row.derail(l);
        // A worker's stop a script (here the fixture's drain) took from the queue, and one a
        // script gave the running worker: the next start neither waits on the one nor keeps the other.
        rt::getProperty(queueByName("workerIncomingQueue"), "add").function()({rt::Dynamic("EXIT")});
        l.finishPending();
        ASSERT_TRUE(DefaultAssetLibrary::workerThread);
        wgtest::expectNamedError([] { popByName("workerResult", true); }, "DefaultAssetLibrary.workerResult.pop");
        drain();
        DefaultAssetLibrary::loaded = DefaultAssetLibrary::loading;
        DefaultAssetLibrary::__poll();
        // The retiring worker takes its stop before the next row queues anything.
        for (int ms = 0; ms < 2000 && DefaultAssetLibrary::workerIncomingQueue.size() > 0; ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A getter the main thread calls, or a handler, that hands results over itself (a poll by name)
// meets the next request whole: every request completes once, with its own result.
TEST_F(AssetQueuesByNameTest, AGetterOrHandlerThatPollsLosesNoCompletion) {
    for (const bool inHandler : {false, true}) {
        SCOPED_TRACE(inHandler ? "the first handler polls" : "the first getter polls");
        DefaultAssetLibrary l(".");
        std::vector<std::string> got;
        auto poll = [] { rt::callStatic(*rt::findClass("DefaultAssetLibrary"), "__poll", {}); };
        for (int i = 0; i < 3; ++i) {
            const bool first = i == 0;
            l.__load(rt::Function([=](const rt::Args& a) {
                         if (first && !inHandler) poll();
                         return a.at(0);
                     }),
                     "id" + std::to_string(i), rt::Function([&got, first, inHandler, poll](const rt::Args& a) {
                         got.push_back(a.at(0).toText());
                         if (first && inHandler) poll();
                         return rt::Dynamic();
                     }));
        }
        l.finishPending();
        // The nested hand-over completes the later requests first.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<std::string>{"id0", "id1", "id2"}));
        EXPECT_EQ(DefaultAssetLibrary::loaded, DefaultAssetLibrary::loading);
        drain();
        DefaultAssetLibrary::loaded = DefaultAssetLibrary::loading;
        DefaultAssetLibrary::__poll();
        for (int ms = 0; ms < 2000 && DefaultAssetLibrary::workerIncomingQueue.size() > 0; ++ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace
