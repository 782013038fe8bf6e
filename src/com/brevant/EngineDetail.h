/*
 * Gathers the headers the engine's source files need and gives them a few constants and one-line
 * wrappers, all inline so that several source files can include them without clashing definitions.
 */
#pragma once

// Small helpers shared by the engine's source files only.

#include <cmath>
#include <set>
#include "com/brevant/Input.h"
#include "com/brevant/models/Atlas.h"
#include "com/brevant/models/GameModel.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/actor/Group.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/events/EventDispatcher.h"
#include "platform/system/FrameClock.h"
#include "platform/tween/Tweener.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Reflect.h"
#include "runtime/Trace.h"
#include "com/brevant/Engine.h"

namespace com::brevant::engine_detail {

using ObjRef = Engine::ObjRef;

inline constexpr int GROUP_OFFSET = 1000000;
inline constexpr int CHANNELS = 32;
inline constexpr const char* SETTINGS_CLASS = "scripts.MyAssets";

// Each call makes a fresh array, so replacing a list this way leaves holders of the old one
// undisturbed.
inline rt::Ref<rt::Array> newList() { return rt::Array::make(); }

inline void inputUpdate() { Input::update(); }

}  // namespace com::brevant::engine_detail
