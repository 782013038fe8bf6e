#pragma once

namespace platform::events {

// Makes the event classes known by name, so a handler called by name can be
// given an event object and read its fields.
void registerEventClasses();

}  // namespace platform::events
