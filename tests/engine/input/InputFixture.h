/*
 * Base fixture for input tests, which pass events straight to Input's static handlers without
 * opening a window. It installs an engine whose four any-key and any-gamepad lists write to one
 * shared log, so the order of presses and releases can be compared across both kinds. Input and
 * Engine keep their state in statics, which is why both are reset before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/brevant/Engine.h"
#include "com/brevant/Input.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "runtime/Array.h"
#include "runtime/Function.h"
#include "com/brevant/InputClasses.h"
#include "runtime/Reflect.h"

// A fresh Input with an engine whose any-key and any-gamepad lists record what they get.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The resets come before the engine is installed, so they cannot undo the setup below.
        com::brevant::Engine::resetStatics();
        com::brevant::Input::resetStatics();
        com::brevant::registerInputClasses();
        engine = std::make_shared<com::brevant::Engine>();
        com::brevant::Engine::engine = engine;
        engine->whenAnyKeyPressedListeners = recorder("anyKeyDown");
        engine->whenAnyKeyReleasedListeners = recorder("anyKeyUp");
        engine->whenAnyGamepadPressedListeners = recorder("padDown");
        engine->whenAnyGamepadReleasedListeners = recorder("padUp");
    }
    void TearDown() override {
        com::brevant::Input::resetStatics();
        com::brevant::Engine::resetStatics();
    }

    // A list with one listener that logs "<name> <first argument>".
    rt::Ref<rt::Array> recorder(const std::string& name) {
        // The listener captures this, so it must not be called once the fixture is gone.
        return rt::Array::make({rt::Function([this, name](const rt::Args& a) {
            rt::Dynamic first = a.empty() ? rt::Dynamic() : a[0];
            // Gamepad listeners get the id as text, which is logged as it is. Other arguments are
            // read for their keyCode, which gives entries such as "anyKeyDown 67".
            std::string detail = first.isString() ? first.stringValue() : rt::getProperty(first, "keyCode").toText();
            log.push_back(name + " " + detail);
            return rt::Dynamic();
        })});
    }

    static void keyDown(int code) {
        com::brevant::Input::onKeyDown(platform::events::KeyboardEvent("keyDown", true, false, code, code));
    }
    static void keyUp(int code) {
        com::brevant::Input::onKeyUp(platform::events::KeyboardEvent("keyUp", true, false, code, code));
    }
    // The axis values are set after construction because the constructor call used here does not
    // take them.
    static platform::events::JoystickEvent joy(const char* type, int device, int id = 0, std::vector<double> axis = {},
                                               double x = 0, double y = 0) {
        platform::events::JoystickEvent e(type, false, false, device, id, x, y);
        e.axis = std::move(axis);
        return e;
    }

    rt::Ref<com::brevant::Engine> engine;
    std::vector<std::string> log;
};
