/*
 * Checks a queue of dynamic values shared between threads, and the thread handle that runs the
 * other side of it. The two sides mostly meet through blocking pops, which wait until the other
 * thread adds a value. The last two tests cover how a thread ends: by an exception, or after its
 * handle was let go.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/system/MessageQueue.h"
#include "platform/system/Thread.h"

using platform::system::MessageQueue;
using platform::system::Thread;

TEST(MessageQueueTest, NonBlockingPopOfAnEmptyQueueIsNull) {
    MessageQueue q;
    EXPECT_TRUE(q.pop(false).isNull());
}

TEST(MessageQueueTest, PushGoesToTheFrontAddToTheBack) {
    MessageQueue q;
    q.add(1);
    q.add(2);
    q.push(0);
    EXPECT_EQ(q.pop(false).intValue(), 0);
    EXPECT_EQ(q.pop(false).intValue(), 1);
    EXPECT_EQ(q.pop(true).intValue(), 2);
    EXPECT_EQ(q.size(), 0u);
}

// The asset library's shape: a worker answers "WORK" messages of several
// values each until told "EXIT"; values of one message stay together.
TEST(MessageQueueTest, WorkerThreadAnswersInOrderAndStops) {
    MessageQueue requests, results;
    auto worker = Thread::create([&] {
        for (;;) {
            rt::Dynamic marker = requests.pop(true);
            if (marker.isString() && marker.stringValue() == "EXIT") return;
            if (!marker.isString() || marker.stringValue() != "WORK") continue;
            // Marker and operands are three separate entries. They stay together because one
            // thread adds and one thread pops; a second consumer could take an operand as its
            // marker.
            int a = requests.pop(true).intValue();
            int b = requests.pop(true).intValue();
            results.add("RESULT");
            results.add(a * b);
        }
    });
    const int count = 500;
    for (int i = 0; i < count; ++i) {
        requests.add("WORK");
        requests.add(i);
        requests.add(3);
    }
    // A null is not a string, so the worker skips it and still reads the later EXIT as a marker.
    requests.add(rt::Dynamic());  // ignored
    for (int i = 0; i < count; ++i) {
        ASSERT_EQ(results.pop(true).stringValue(), "RESULT");
        EXPECT_EQ(results.pop(true).intValue(), i * 3);
    }
    requests.add("EXIT");
    worker->join();
    EXPECT_TRUE(worker->finished());
    // After the join nothing more can be added, so an empty queue proves there were exactly two
    // entries per request.
    EXPECT_TRUE(results.pop(false).isNull());
}

TEST(MessageQueueTest, BlockingPopWaitsForAnotherThread) {
    MessageQueue q;
    std::atomic<bool> sent{false};
    auto producer = Thread::create([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Set before the add, so whoever receives "late" must also see the flag.
        sent = true;
        q.add("late");
    });
    EXPECT_EQ(q.pop(true).stringValue(), "late");
    EXPECT_TRUE(sent);
}

TEST(ThreadTest, AnErrorInAThreadEndsOnlyThatThread) {
    // An exception that leaves a plain std::thread function ends the process, so reaching the join
    // shows it was caught.
    auto t = Thread::create([] { throw std::runtime_error("boom"); });
    t->join();
    EXPECT_TRUE(t->finished());
}

TEST(ThreadTest, ReleasingARunningThreadDoesNotWaitForIt) {
    auto waiting = std::make_shared<MessageQueue>();
    auto done = std::make_shared<MessageQueue>();
    auto t = Thread::create([waiting, done] { done->add(waiting->pop(true)); });
    // Released from another thread, so a release that waited is reported, not hung on.
    auto released = std::async(std::launch::async, [&t] { t.reset(); });
    EXPECT_EQ(released.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "releasing the handle waited for the thread";
    EXPECT_TRUE(done->pop(false).isNull()) << "the thread still waits";
    waiting->add("wake");
    EXPECT_EQ(done->pop(true).stringValue(), "wake") << "the released thread runs to its end";
    released.wait();
}
