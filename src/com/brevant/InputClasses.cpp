/*
 * Hands the input, event and data classes of this layer to the runtime's class registry in one
 * call.
 */
#include "com/brevant/InputClasses.h"

#include "com/brevant/AssetLoader.h"
#include "com/brevant/Data.h"
#include "com/brevant/event/BrevantEvent.h"
#include "com/brevant/event/EventMaster.h"
#include "com/brevant/event/NativeListener.h"
#include "com/brevant/models/Joystick.h"
#include "com/brevant/Input.h"
#include "com/brevant/JoystickButton.h"
#include "com/brevant/Key.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant {

// Each class is a template argument, so a class added to this list also needs its full header
// included above.
void registerInputClasses() {
    rt::registerClass<Input>();
    rt::registerClass<Key>();
    rt::registerClass<JoystickButton>();
    rt::registerClass<AssetLoader>();
    rt::registerClass<Data>();
    rt::registerClass<event::BrevantEvent>();
    rt::registerClass<event::EventMaster>();
    rt::registerClass<event::NativeListener>();
    rt::registerClass<models::Joystick>();
}

}  // namespace com::brevant
