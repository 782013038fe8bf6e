#pragma once

#include <functional>
#include <string>

#include "runtime/Object.h"

namespace platform::tween {

// One named numeric property a tween drives, reached through a getter and a
// setter so the facility needs to know nothing of the target's class.
struct TweenProperty {
    std::string name;
    std::function<double()> get;
    std::function<void(double)> set;
    double to = 0;

    // A plain double field.
    static TweenProperty of(std::string name, double& field, double to);
    // An integer field: written values are truncated toward zero.
    static TweenProperty ofInt(std::string name, int& field, double to);
    // A field of a registered object, read and written by name through the
    // class registry (which converts the value by the field's type). The tween
    // keeps the object alive; a field that cannot be written is left alone.
    static TweenProperty byName(const rt::Ref<rt::Object>& object, std::string name, double to);
};

}  // namespace platform::tween
