#pragma once

#include <map>
#include <string>

#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/IntMap.h"
#include "runtime/Reflect.h"
#include "runtime/StringMap.h"
#include "runtime/ValueTraits.h"

namespace com::brevant::models::actor {

// A keyed table of the engine crosses by name as a fresh runtime map (a copy),
// and a map written by name replaces the table's entries.
template <class V>
rt::Dynamic mapToDynamic(const std::map<int, V>& m) {
    auto out = rt::IntMap::make();
    for (const auto& [k, v] : m) out->set(k, rt::toDynamic(v));
    return out;
}

template <class V>
rt::Dynamic mapToDynamic(const std::map<std::string, V>& m) {
    auto out = rt::StringMap::make();
    for (const auto& [k, v] : m) out->set(k, rt::toDynamic(v));
    return out;
}

template <class V>
void mapFromDynamic(const rt::Dynamic& d, std::map<int, V>& m) {
    m.clear();
    if (auto in = d.intMap())
        for (int k : in->keys()) m[k] = rt::fromDynamic<V>(in->get(k));
}

template <class V>
void mapFromDynamic(const rt::Dynamic& d, std::map<std::string, V>& m) {
    m.clear();
    if (auto in = d.stringMap())
        for (const auto& k : in->keys()) m[k] = rt::fromDynamic<V>(in->get(k));
}

// Registers a map member as a by-name property over the two conversions above.
template <class T, class C, class M>
void mapProperty(rt::ClassBuilder<T>& c, const char* name, M C::*member) {
    c.property(
        name, [member](T& t) { return mapToDynamic(t.*member); },
        [member](T& t, const rt::Dynamic& v) { mapFromDynamic(v, t.*member); });
}

// Points and rectangles are values: by name they read as a fresh {x, y} or
// {x, y, width, height} object, and a write takes the numbers from any object
// that has them.
inline rt::Dynamic pointToDynamic(const platform::geom::Point& p) {
    return rt::AnonObject::make({{"x", p.x}, {"y", p.y}});
}

inline void pointFromDynamic(const rt::Dynamic& v, platform::geom::Point& p) {
    p.x = rt::getProperty(v, "x").toNumber();
    p.y = rt::getProperty(v, "y").toNumber();
}

inline rt::Dynamic rectToDynamic(const platform::geom::Rectangle& r) {
    return rt::AnonObject::make({{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

inline void rectFromDynamic(const rt::Dynamic& v, platform::geom::Rectangle& r) {
    r.x = rt::getProperty(v, "x").toNumber();
    r.y = rt::getProperty(v, "y").toNumber();
    r.width = rt::getProperty(v, "width").toNumber();
    r.height = rt::getProperty(v, "height").toNumber();
}

inline rt::Dynamic matrixToDynamic(const platform::geom::Matrix& m) {
    return rt::AnonObject::make({{"a", m.a}, {"b", m.b}, {"c", m.c}, {"d", m.d}, {"tx", m.tx}, {"ty", m.ty}});
}

inline void matrixFromDynamic(const rt::Dynamic& v, platform::geom::Matrix& m) {
    auto n = [&](const char* k) { return rt::getProperty(v, k).toNumber(); };
    m.setTo(n("a"), n("b"), n("c"), n("d"), n("tx"), n("ty"));
}

template <class T, class C>
void matrixProperty(rt::ClassBuilder<T>& c, const char* name, platform::geom::Matrix C::*member) {
    c.property(
        name, [member](T& t) { return matrixToDynamic(t.*member); },
        [member](T& t, const rt::Dynamic& v) { matrixFromDynamic(v, t.*member); });
}

template <class T, class C>
void pointProperty(rt::ClassBuilder<T>& c, const char* name, platform::geom::Point C::*member) {
    c.property(
        name, [member](T& t) { return pointToDynamic(t.*member); },
        [member](T& t, const rt::Dynamic& v) { pointFromDynamic(v, t.*member); });
}

template <class T, class C>
void rectProperty(rt::ClassBuilder<T>& c, const char* name, platform::geom::Rectangle C::*member) {
    c.property(
        name, [member](T& t) { return rectToDynamic(t.*member); },
        [member](T& t, const rt::Dynamic& v) { rectFromDynamic(v, t.*member); });
}

// The vector graphics of a value that is a display container as well as a
// runtime object (a layer, an image instance), or null for anything else.
inline platform::display::Graphics* graphicsOf(const rt::Dynamic& v) {
    auto* sprite = dynamic_cast<platform::display::Sprite*>(v.objectAs<rt::Object>().get());
    return sprite ? sprite->graphics().get() : nullptr;
}

// Background draw by name: (display container, camera x, camera y, width, height);
// a target that has no vector graphics draws nothing.
template <class T>
void backgroundDraw(rt::ClassBuilder<T>& c) {
    c.rawMethod("draw", [](T& b, const rt::Args& a) {
        if (auto* g = graphicsOf(rt::detail::argAt(a, 0)))
            b.draw(*g, rt::detail::argAt(a, 1).toInt(), rt::detail::argAt(a, 2).toInt(),
                   rt::detail::argAt(a, 3).toInt(), rt::detail::argAt(a, 4).toInt());
        return rt::Dynamic();
    });
}

// A tile sheet is no runtime value: by name it reads as true while set, else
// null; writes are ignored, because only loading makes a sheet.
template <class T, class C, class P>
void sheetProperty(rt::ClassBuilder<T>& c, const char* name, P C::*member) {
    c.property(
        name, [member](T& t) { return t.*member ? rt::Dynamic(true) : rt::Dynamic(); }, [](T&, const rt::Dynamic&) {});
}

// A display container by name is the container itself; writes are ignored,
// because the owner relies on the container it built.
template <class T, class C, class P>
void displayContainer(rt::ClassBuilder<T>& c, const char* name, P C::*member) {
    c.property(
        name, [member](T& t) { return rt::toDynamic(rt::Ref<rt::Object>(t.*member)); }, [](T&, const rt::Dynamic&) {});
}

// A container made only while drawing, kept by no member: by name it reads as null.
template <class T>
void displayContainer(rt::ClassBuilder<T>& c, const char* name) {
    c.property(name, [](T&) { return rt::Dynamic(); }, [](T&, const rt::Dynamic&) {});
}

}  // namespace com::brevant::models::actor
