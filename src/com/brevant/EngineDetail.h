#pragma once

// By-name access the engine uses for classes other subsystems supply, so
// the loop runs whether or not they are linked in yet. Shared by the
// engine's source files only.

#include <cmath>
#include <set>
#include "Universal.h"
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
inline constexpr const char* DATA_CLASS = "com.brevant.Data";
inline constexpr const char* TRANSITION_CLASS = "com.brevant.graphics.transitions.Transition";
inline constexpr const char* FADE_IN_CLASS = "com.brevant.graphics.transitions.FadeInTransition";
inline constexpr const char* CANVAS_CLASS = "com.brevant.graphics.G";
inline constexpr const char* MANAGER_CLASS = "com.brevant.behavior.BehaviorManager";
inline constexpr const char* CHANNEL_CLASS = "com.brevant.models.SoundChannel";
inline constexpr const char* COLLISION_CLASS = "com.brevant.models.actor.Collision";
inline constexpr const char* SCRIPT_CLASS = "com.brevant.behavior.Script";

inline rt::Dynamic get(const ObjRef& o, const char* name) { return o ? rt::getField(o, name) : rt::Dynamic(); }

inline bool flag(const ObjRef& o, const char* name) { return get(o, name).toFlag(); }

inline double number(const ObjRef& o, const char* name) { return get(o, name).toNumber(); }

inline void set(const ObjRef& o, const char* name, const rt::Dynamic& v) {
    if (o && rt::hasField(o, name)) rt::setField(o, name, v);
}

inline rt::Dynamic call(const ObjRef& o, const char* name, const rt::Args& args = {}) {
    if (!o || !rt::hasMethod(o, name)) return rt::Dynamic();
    return rt::callMethod(o, name, args);
}

inline rt::Dynamic callStatic(const char* className, const char* name, const rt::Args& args = {}) {
    const rt::Class* cls = rt::findClass(className);
    if (!cls || !cls->findStaticMethod(name)) return rt::Dynamic();
    return rt::callStatic(*cls, name, args);
}

inline void writeStatic(const char* className, const char* name, const rt::Dynamic& v) {
    if (const rt::Class* cls = rt::findClass(className)) rt::setStatic(*cls, name, v);
}

inline ObjRef createByName(const char* className, const rt::Args& args = {}) { return rt::createInstance(className, args); }

inline rt::Ref<rt::Array> newList() { return rt::Array::make(); }

inline void inputUpdate() { Input::update(); }

// A plain transition: complete at once when its duration is 0.
inline ObjRef plainTransition(double duration) { return createByName(TRANSITION_CLASS, {duration}); }

}  // namespace com::brevant::engine_detail
