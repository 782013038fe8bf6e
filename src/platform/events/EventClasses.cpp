/*
 * Describes the event classes to the runtime, so that they can be created and have their fields
 * accessed by name. registerEventClasses runs one describe function per class through
 * describeEventOnce, which skips a class that already has a name. Each describe function installs
 * the shared factory, sets the class name and lists the members; the subclasses add Event as their
 * base. The class records belong to the runtime and are looked up by C++ type.
 */
#include "platform/events/EventClasses.h"

#include <memory>
#include <string>
#include <typeinfo>

#include "platform/events/Event.h"
#include "platform/events/FocusEvent.h"
#include "platform/events/GestureEvent.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/JoystickEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/events/TimerEvent.h"
#include "platform/events/TouchEvent.h"
#include "platform/geom/GeomValues.h"
#include "runtime/ClassBuilder.h"

namespace platform::events {

namespace {

template <class T, class F>
void describeEventOnce(F describe) {
    rt::Class* cls = rt::classForType(typeid(T));
    // The name doubles as the mark that a class has been described, so every describe function has
    // to set one. Without this check a second registration would describe the class again.
    if (!cls->name().empty()) return;
    rt::ClassBuilder<T> builder(*cls);
    describe(builder);
}

// Made by name with (type, bubbles, cancelable); the other fields are written by name.
template <class T>
void eventFactory(rt::ClassBuilder<T>& c) {
    c.factory([](const rt::Args& a) {
        // Needs T to be constructible from the type text alone; the two flags are set afterwards.
        auto e = std::make_shared<T>(rt::detail::argAt(a, 0).toText());
        // A null argument leaves the value chosen by T's constructor. For Event, the arguments
        // ("change", null, true) give bubbles false, its default, and cancelable true.
        if (!rt::detail::argAt(a, 1).isNull()) e->bubbles = rt::detail::argAt(a, 1).toFlag();
        if (!rt::detail::argAt(a, 2).isNull()) e->cancelable = rt::detail::argAt(a, 2).toFlag();
        return e;
    });
}

void describeEvent(rt::ClassBuilder<Event>& c) {
    eventFactory(c);
    // Only the members listed here are registered; target, currentTarget and eventPhase are not
    // among them.
    c.name("platform.events.Event")
        .field("type", &Event::type)
        .field("bubbles", &Event::bubbles)
        .field("cancelable", &Event::cancelable)
        .method("stopPropagation", &Event::stopPropagation)
        .method("stopImmediatePropagation", &Event::stopImmediatePropagation)
        .method("preventDefault", &Event::preventDefault)
        .method("isDefaultPrevented", &Event::isDefaultPrevented);
}

void describeKeyboard(rt::ClassBuilder<KeyboardEvent>& c) {
    using K = KeyboardEvent;
    // Each subclass installs its own factory, since the object made must be a KeyboardEvent here
    // and not a plain Event.
    eventFactory(c);
    // The base link ties this class to Event's description, so type, bubbles and cancelable are
    // not listed again. The same holds for the other subclasses.
    c.name("platform.events.KeyboardEvent")
        .base<Event>()
        .field("charCode", &K::charCode)
        .field("keyCode", &K::keyCode)
        .field("keyLocation", &K::keyLocation)
        .field("ctrlKey", &K::ctrlKey)
        .field("altKey", &K::altKey)
        .field("shiftKey", &K::shiftKey);
}

void describeMouse(rt::ClassBuilder<MouseEvent>& c) {
    using M = MouseEvent;
    eventFactory(c);
    // Both coordinate pairs are registered. When the stage dispatches a mouse event, it derives
    // localX and localY from stageX and stageY for the target it found.
    c.name("platform.events.MouseEvent")
        .base<Event>()
        .field("localX", &M::localX)
        .field("localY", &M::localY)
        .field("stageX", &M::stageX)
        .field("stageY", &M::stageY)
        .field("delta", &M::delta)
        .field("buttonDown", &M::buttonDown)
        .field("ctrlKey", &M::ctrlKey)
        .field("altKey", &M::altKey)
        .field("shiftKey", &M::shiftKey);
}

void describeTouch(rt::ClassBuilder<TouchEvent>& c) {
    using T = TouchEvent;
    eventFactory(c);
    c.name("platform.events.TouchEvent")
        .base<Event>()
        .field("touchPointID", &T::touchPointID)
        .field("isPrimaryTouchPoint", &T::isPrimaryTouchPoint)
        .field("localX", &T::localX)
        .field("localY", &T::localY)
        .field("stageX", &T::stageX)
        .field("stageY", &T::stageY)
        .field("sizeX", &T::sizeX)
        .field("sizeY", &T::sizeY)
        .field("pressure", &T::pressure);
}

void describeJoystick(rt::ClassBuilder<JoystickEvent>& c) {
    using J = JoystickEvent;
    eventFactory(c);
    c.name("platform.events.JoystickEvent")
        .base<Event>()
        .field("device", &J::device)
        .field("id", &J::id)
        .field("axis", &J::axis)
        .field("x", &J::x)
        .field("y", &J::y)
        .field("z", &J::z);
}

void describeGesture(rt::ClassBuilder<GestureEvent>& c) {
    eventFactory(c);
    c.name("platform.events.GestureEvent").base<Event>().field("extra", &GestureEvent::extra);
}

void describeFocus(rt::ClassBuilder<FocusEvent>& c) {
    eventFactory(c);
    c.name("platform.events.FocusEvent")
        .base<Event>()
        .field("shiftKey", &FocusEvent::shiftKey)
        .field("keyCode", &FocusEvent::keyCode);
}

void describeTimer(rt::ClassBuilder<TimerEvent>& c) {
    eventFactory(c);
    // Registers no fields beyond those of Event, but still needs its own name and factory to be
    // created as a TimerEvent.
    c.name("platform.events.TimerEvent").base<Event>();
}

void describeIOError(rt::ClassBuilder<IOErrorEvent>& c) {
    eventFactory(c);
    c.name("platform.events.IOErrorEvent").base<Event>().field("text", &IOErrorEvent::text);
}

}  // namespace

void registerEventClasses() {
    // The base class is described first, so its members are in place before any subclass refers to
    // it. A new event class needs a describe function and a line here, and calling this function
    // again changes nothing for classes already named.
    describeEventOnce<Event>(describeEvent);
    describeEventOnce<KeyboardEvent>(describeKeyboard);
    describeEventOnce<MouseEvent>(describeMouse);
    describeEventOnce<TouchEvent>(describeTouch);
    describeEventOnce<JoystickEvent>(describeJoystick);
    describeEventOnce<GestureEvent>(describeGesture);
    describeEventOnce<FocusEvent>(describeFocus);
    describeEventOnce<TimerEvent>(describeTimer);
    describeEventOnce<IOErrorEvent>(describeIOError);
}

}  // namespace platform::events
