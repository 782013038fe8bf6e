#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "DefaultAssetLibrary.h"
#include "ExpectNamedError.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"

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
// waits for the worker's answer, as the library's own hand-over does.
TEST_F(AssetQueuesByNameTest, BlockingPopOfResultsWaitsForARunningWorker) {
    std::atomic<bool> release{false};
    rt::Function getter([&release](const rt::Args&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return rt::Dynamic("read");
    });
    DefaultAssetLibrary library(".");
    library.__load(getter, "id", rt::Function());
    DefaultAssetLibrary::__poll();
    ASSERT_TRUE(DefaultAssetLibrary::workerThread);
    std::thread late([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    EXPECT_EQ(popByName("workerResult", true).stringValue(), "RESULT");
    EXPECT_EQ(popByName("workerResult", true).stringValue(), "read");
    late.join();
}

}  // namespace
