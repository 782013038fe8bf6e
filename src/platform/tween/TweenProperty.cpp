#include "platform/tween/TweenProperty.h"

#include <cmath>
#include <limits>

#include "runtime/Reflect.h"
#include "runtime/TextError.h"

namespace platform::tween {

TweenProperty TweenProperty::of(std::string name, double& field, double to) {
    double* p = &field;
    return {std::move(name), [p] { return *p; }, [p](double v) { *p = v; }, to};
}

TweenProperty TweenProperty::ofInt(std::string name, int& field, double to) {
    int* p = &field;
    auto set = [p](double v) {
        // Out-of-range or NaN values would be undefined to convert; clamp them instead.
        if (std::isnan(v)) v = 0;
        v = std::fmax(std::fmin(std::trunc(v), std::numeric_limits<int>::max()), std::numeric_limits<int>::min());
        *p = static_cast<int>(v);
    };
    return {std::move(name), [p] { return static_cast<double>(*p); }, std::move(set), to};
}

TweenProperty TweenProperty::byName(const rt::Ref<rt::Object>& object, std::string name, double to) {
    auto get = [object, name] { return rt::getField(object, name).floatValue(); };
    auto set = [object, name](double v) {
        try {
            rt::setField(object, name, rt::Dynamic(v));
        } catch (const rt::TextError&) {
            // An unknown or read-only field: the tween runs on without it.
        }
    };
    return {name, std::move(get), std::move(set), to};
}

}  // namespace platform::tween
