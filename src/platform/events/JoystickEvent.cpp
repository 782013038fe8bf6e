/*
 * Builds joystick events from a device, an id and up to three coordinates, and copies them.
 */
#include "platform/events/JoystickEvent.h"

#include <utility>

namespace platform::events {

// axis has no parameter: it starts empty and is filled in by whoever needs it.
JoystickEvent::JoystickEvent(std::string type_, bool bubbles_, bool cancelable_, int device_, int id_, double x_,
                             double y_, double z_)
    : Event(std::move(type_), bubbles_, cancelable_), device(device_), id(id_), x(x_), y(y_), z(z_) {}

std::shared_ptr<Event> JoystickEvent::clone() const {
    auto copy = std::make_shared<JoystickEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace platform::events
