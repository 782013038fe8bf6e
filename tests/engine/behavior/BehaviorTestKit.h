/*
 * Gives the behaviour tests a small engine and a fake actor, so that listeners can be registered
 * and inspected without loading a scene. EngineFixture builds the engine before each test and
 * points both static engine references at it, FakeActor writes calls it receives into a plain list
 * the tests compare, and Traces holds standard output from its construction until the first read.
 * The engine references are static, so the fixture resets them before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/behavior/BehaviorClasses.h"
#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"

namespace behaviortest {

// The little of an actor that behaviours and tasks ask for by name.
class FakeActor : public rt::Object {
public:
    bool alive = true;
    bool paused = false;
    std::vector<std::string> calls;
    rt::Ref<rt::Array> whenUpdatedListeners;
    rt::Ref<rt::Array> collisionListeners;
    int collisionListenerCount = 0;
    bool isAlive() const { return alive; }
    bool isPaused() const { return paused; }
    void disableBehavior(const std::string& name) { calls.push_back("disable " + name); }
    rt::Dynamic getValue(const std::string& b, const std::string& a) { return b + "." + a; }
    void registerListener(const rt::Ref<rt::Array>& list, const rt::Function&) {
        // A null list is logged as -1, which keeps it apart from an empty one, logged as 0.
        calls.push_back("register " + std::to_string(list ? list->length() : -1));
    }

    static void describe(rt::ClassBuilder<FakeActor>& c) {
        c.name("test.behavior.FakeActor")
            .field("whenUpdatedListeners", &FakeActor::whenUpdatedListeners)
            .field("collisionListeners", &FakeActor::collisionListeners)
            .field("collisionListenerCount", &FakeActor::collisionListenerCount)
            .method("isAlive", &FakeActor::isAlive)
            .method("isPaused", &FakeActor::isPaused)
            .method("disableBehavior", &FakeActor::disableBehavior)
            .method("getValue", &FakeActor::getValue)
            .method("registerListener", &FakeActor::registerListener);
    }
};

// Everything a test prints on standard output (the trace lines).
class Traces {
public:
    Traces() { ::testing::internal::CaptureStdout(); }
    ~Traces() {
        // googletest allows one capture of standard output at a time, so an unread one has to be
        // ended here before another can start.
        if (!taken_) ::testing::internal::GetCapturedStdout();
    }
    std::string text() {
        // The first call ends the capture and keeps the text; later calls return that same text,
        // without anything printed since.
        if (!taken_) out_ = ::testing::internal::GetCapturedStdout();
        taken_ = true;
        return out_;
    }

private:
    bool taken_ = false;
    std::string out_;
};

// A fresh engine with empty task and attribute lists, made the one the scripting statics use.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        com::brevant::Engine::resetStatics();
        com::brevant::behavior::Script::resetStatics();
        // The class registry outlives a single test, so the classes are registered just once.
        if (!rt::findClass("com.brevant.behavior.Behavior")) com::brevant::behavior::registerBehaviorClasses();
        rt::registerClass<FakeActor>();
        engine = std::make_shared<com::brevant::Engine>();
        engine->tasks = rt::Array::make();
        com::brevant::Engine::engine = engine;
        com::brevant::behavior::Script::engine = engine;
    }
    void TearDown() override {
        com::brevant::behavior::Script::resetStatics();
        com::brevant::Engine::resetStatics();
    }

    rt::Ref<com::brevant::Engine> engine;
};

}  // namespace behaviortest
