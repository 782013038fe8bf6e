/*
 * Describes the display classes to the runtime, so that code which holds only names can read their
 * fields and call their methods. Each describe function fills one ClassBuilder and, for a derived
 * class, names the base instead of listing the inherited members again. registerDisplayClasses
 * runs them through describeOnce, which skips a class that already has a name. Logic errors from
 * the display list are turned into the runtime's TextError on the way out.
 */
#include "platform/display/DisplayClasses.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/geom/GeomValues.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/TextError.h"

namespace platform::display {

namespace {

// The class record is looked up by C++ type, and an empty name marks it as not yet described. The
// describe functions used here set the name first, so a second run of registerDisplayClasses
// changes nothing.
template <class T, class F>
void describeOnce(F describe) {
    rt::Class* cls = rt::classForType(typeid(T));
    if (!cls->name().empty()) return;
    rt::ClassBuilder<T> builder(*cls);
    describe(builder);
}

using rt::detail::argAt;

// A display object argument given by name; another kind of value counts as none.
DisplayObjectPtr displayArg(const rt::Args& a, std::size_t i) { return argAt(a, i).objectAs<DisplayObject>(); }

void describeDisplayObject(rt::ClassBuilder<DisplayObject>& c) {
    using D = DisplayObject;
    // Values worked out on demand, such as mouseX, are properties backed by functions; those given
    // a single function, such as parent and stage, have no setter by name.
    c.name("platform.display.DisplayObject")
        .field("x", &D::x)
        .field("y", &D::y)
        .field("scaleX", &D::scaleX)
        .field("scaleY", &D::scaleY)
        .field("rotation", &D::rotation)
        .field("alpha", &D::alpha)
        .field("visible", &D::visible)
        .field("name", &D::name)
        .field("mouseEnabled", &D::mouseEnabled)
        .field("cacheAsBitmap", &D::cacheAsBitmap)
        .property(
            "scrollRect",
            [](D& d) { return d.scrollRect ? rt::toDynamic(*d.scrollRect) : rt::Dynamic(); },
            [](D& d, const rt::Dynamic& v) {
                // Null takes the clipping rectangle away; another value is converted to a
                // Rectangle first.
                if (v.isNull()) d.scrollRect.reset();
                else d.scrollRect = rt::fromDynamic<geom::Rectangle>(v);
            })
        .property(
            "width", [](D& d) { return rt::Dynamic(d.width()); },
            [](D& d, const rt::Dynamic& v) { d.setWidth(v.toNumber()); })
        .property("height", [](D& d) { return rt::Dynamic(d.height()); })
        .property("parent", [](D& d) { return rt::toDynamic(d.parent()); })
        .property("stage", [](D& d) { return rt::toDynamic(d.stage()); })
        .property("mouseX", [](D& d) { return rt::Dynamic(d.mouseX()); })
        .property("mouseY", [](D& d) { return rt::Dynamic(d.mouseY()); })
        .rawMethod("getBounds",
                   [](D& d, const rt::Args& a) { return rt::toDynamic(d.getBounds(displayArg(a, 0).get())); })
        .rawMethod("getRect", [](D& d, const rt::Args& a) { return rt::toDynamic(d.getRect(displayArg(a, 0).get())); })
        .method("localToGlobal", &D::localToGlobal)
        .method("globalToLocal", &D::globalToLocal)
        .method("hitTestPoint", &D::hitTestPoint, {false});
}

// The display list refuses a null child, a stranger or an index out of range
// with the standard exceptions its own callers expect; by name that is the
// runtime's error naming the member, which scripts catch.
void errorsByName(rt::ClassBuilder<DisplayObjectContainer>& c, const std::vector<std::string>& members) {
    for (const std::string& m : members) {
        // The member has to be registered by now, since the result of findMethod is used directly.
        // call is a copy of the function registered first, which the wrapper of the same name goes
        // on to run.
        auto call = c.cls().findMethod(m)->call;
        c.rawMethod(m, [call, name = "DisplayObjectContainer." + m](DisplayObjectContainer& o, const rt::Args& a) {
            try {
                return call(o, a);
            } catch (const std::logic_error& e) {
                // logic_error is the base of invalid_argument and out_of_range, so both arrive
                // here; for addChild the new text begins with "DisplayObjectContainer.addChild: ".
                throw rt::TextError(name + ": " + e.what());
            }
        });
    }
}

void describeContainer(rt::ClassBuilder<DisplayObjectContainer>& c) {
    using C = DisplayObjectContainer;
    c.name("platform.display.DisplayObjectContainer")
        .base<DisplayObject>()
        .field("mouseChildren", &C::mouseChildren)
        .field("tabChildren", &C::tabChildren)
        .property("numChildren", [](C& o) { return rt::Dynamic(o.numChildren()); })
        .method("addChild", &C::addChild)
        .method("addChildAt", &C::addChildAt)
        .method("removeChild", &C::removeChild)
        .method("removeChildAt", &C::removeChildAt)
        .method("removeChildren", &C::removeChildren, {0, -1})
        .method("getChildAt", &C::getChildAt)
        .method("getChildIndex", &C::getChildIndex)
        .method("setChildIndex", &C::setChildIndex)
        .method("swapChildren", &C::swapChildren)
        .method("swapChildrenAt", &C::swapChildrenAt)
        .method("contains", &C::contains);
    // Has to follow the chain above, which registers the methods wrapped here. contains is not in
    // the list, so its exceptions reach the caller unchanged.
    errorsByName(c, {"addChild", "addChildAt", "removeChild", "removeChildAt", "removeChildren", "getChildAt",
                     "getChildIndex", "setChildIndex", "swapChildren", "swapChildrenAt"});
}

void describeSprite(rt::ClassBuilder<Sprite>& c) {
    c.name("platform.display.Sprite")
        .base<DisplayObjectContainer>()
        .field("buttonMode", &Sprite::buttonMode)
        .field("useHandCursor", &Sprite::useHandCursor);
}

// Adds no members of its own by name; a Shape is reached through those of DisplayObject.
void describeShape(rt::ClassBuilder<Shape>& c) { c.name("platform.display.Shape").base<DisplayObject>(); }

void describeBitmap(rt::ClassBuilder<Bitmap>& c) {
    c.name("platform.display.Bitmap")
        .base<DisplayObject>()
        .field("bitmapData", &Bitmap::bitmapData)
        .field("pixelSnapping", &Bitmap::pixelSnapping)
        .field("smoothing", &Bitmap::smoothing);
}

void describeStage(rt::ClassBuilder<Stage>& c) {
    // displayState and focus go through the setters of Stage rather than straight to a field. A
    // focus value that is no DisplayObject counts as none, as in displayArg.
    c.name("platform.display.Stage")
        .base<DisplayObjectContainer>()
        .field("stageWidth", &Stage::stageWidth)
        .field("stageHeight", &Stage::stageHeight)
        .field("align", &Stage::align)
        .field("scaleMode", &Stage::scaleMode)
        .field("quality", &Stage::quality)
        .field("frameRate", &Stage::frameRate)
        .field("color", &Stage::color)
        .property(
            "displayState", [](Stage& s) { return rt::Dynamic(s.displayState()); },
            [](Stage& s, const rt::Dynamic& v) { s.setDisplayState(v.toText()); })
        .property(
            "focus", [](Stage& s) { return rt::toDynamic(s.focus()); },
            [](Stage& s, const rt::Dynamic& v) { s.setFocus(v.objectAs<DisplayObject>()); });
}

}  // namespace

void registerDisplayClasses() {
    // Bases come before the classes built on them: DisplayObject, then DisplayObjectContainer,
    // then Sprite and Stage.
    describeOnce<DisplayObject>(describeDisplayObject);
    describeOnce<DisplayObjectContainer>(describeContainer);
    describeOnce<Sprite>(describeSprite);
    describeOnce<Shape>(describeShape);
    describeOnce<Bitmap>(describeBitmap);
    describeOnce<Stage>(describeStage);
}

}  // namespace platform::display
