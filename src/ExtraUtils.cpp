/*
 * Answers two questions about dynamic values: whether one equals either of two others, and whether
 * it is of a type given by name. Plain types are tested through the value's own queries, object
 * types through a cast.
 */
#include "ExtraUtils.h"

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/Font.h"
#include "com/brevant/models/Region.h"
#include "com/brevant/models/Scene.h"
#include "com/brevant/models/Sound.h"
#include "com/brevant/models/actor/Group.h"
#include "physics/dynamics/joints/PhJoint.h"
#include "platform/display/Bitmap.h"
#include "platform/media/BitmapData.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

bool ExtraUtils::equalsOr(const rt::Dynamic& value, const rt::Dynamic& a, const rt::Dynamic& b) {
    return value == a || value == b;
}

namespace {

// The cast accepts derived classes too, so a subclass of T counts as T. A null object pointer
// casts to null and gives false.
template <class T>
bool objectIs(const rt::Dynamic& v) {
    return v.isObject() && dynamic_cast<T*>(v.object().get()) != nullptr;
}

}  // namespace

bool ExtraUtils::is(const rt::Dynamic& value, const std::string& typeName) {
    using namespace com::brevant::models;
    if (typeName == "String") return value.isString();
    if (typeName == "Bool") return value.isBool();
    if (typeName == "Int") return value.isInt();
    // Float asks the wider isNumber, where Int above asks isInt.
    if (typeName == "Float") return value.isNumber();
    if (typeName == "Actor") return objectIs<Actor>(value);
    if (typeName == "Group") return objectIs<actor::Group>(value);
    if (typeName == "Font") return objectIs<Font>(value);
    if (typeName == "BitmapData") return objectIs<platform::media::BitmapData>(value);
    if (typeName == "Bitmap") return objectIs<platform::display::Bitmap>(value);
    if (typeName == "Joint") return objectIs<physics::dynamics::joints::PhJoint>(value);
    if (typeName == "Region") return objectIs<Region>(value);
    if (typeName == "Scene") return objectIs<Scene>(value);
    if (typeName == "Sound") return objectIs<Sound>(value);
    // "Type" and "Map" are recognised names that answer false for every value, without the trace
    // below.
    if (typeName == "Type") return false;
    if (typeName == "Array") return value.isArray();
    if (typeName == "Map") return false;
    // Names are matched exactly, case included, so "string" ends here with a trace and false.
    rt::traceHere("ERROR: Type (" + typeName + ") is not a valid type!");
    return false;
}

void ExtraUtils::describe(rt::ClassBuilder<ExtraUtils>& c) {
    c.name("ExtraUtils").staticMethod("equalsOr", &ExtraUtils::equalsOr).staticMethod("is", &ExtraUtils::is);
}
