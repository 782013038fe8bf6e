#pragma once

#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/AnonObject.h"
#include "runtime/Reflect.h"
#include "runtime/ValueTraits.h"

// Points, rectangles and matrices are plain values of the platform, not runtime
// objects: by name they read as a fresh object with their fields, and any value
// with those fields writes them (a missing field keeps its start value).
namespace rt {

namespace detail {
inline double fieldOr(const Dynamic& v, const char* name, double fallback) {
    Dynamic f = v.isNull() ? Dynamic() : getProperty(v, name);
    return f.isNull() ? fallback : f.toNumber();
}
}  // namespace detail

template <>
struct ValueTraits<platform::geom::Point> {
    static Dynamic toDynamic(const platform::geom::Point& p) { return AnonObject::make({{"x", p.x}, {"y", p.y}}); }
    static platform::geom::Point fromDynamic(const Dynamic& v) {
        return platform::geom::Point(detail::fieldOr(v, "x", 0), detail::fieldOr(v, "y", 0));
    }
};

template <>
struct ValueTraits<platform::geom::Rectangle> {
    static Dynamic toDynamic(const platform::geom::Rectangle& r) {
        return AnonObject::make({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
    }
    static platform::geom::Rectangle fromDynamic(const Dynamic& v) {
        return platform::geom::Rectangle(detail::fieldOr(v, "x", 0), detail::fieldOr(v, "y", 0),
                                         detail::fieldOr(v, "width", 0), detail::fieldOr(v, "height", 0));
    }
};

template <>
struct ValueTraits<platform::geom::Matrix> {
    static Dynamic toDynamic(const platform::geom::Matrix& m) {
        return AnonObject::make({{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"tx", m.tx}, {"ty", m.ty}});
    }
    static platform::geom::Matrix fromDynamic(const Dynamic& v) {
        return platform::geom::Matrix(detail::fieldOr(v, "a", 1), detail::fieldOr(v, "b", 0), detail::fieldOr(v, "c", 0),
                                      detail::fieldOr(v, "d", 1), detail::fieldOr(v, "tx", 0), detail::fieldOr(v, "ty", 0));
    }
};

}  // namespace rt
