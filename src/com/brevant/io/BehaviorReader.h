#pragma once

#include "com/brevant/behavior/Attribute.h"
#include "com/brevant/behavior/Behavior.h"
#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace com::brevant::io {

// Reads the behaviour definitions of the behaviour list into the behaviour
// runtime's own records, with no owner and no engine yet.
class BehaviorReader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BehaviorReader>& c);

    static rt::Ref<behavior::Behavior> readBehavior(const rt::Xml& xml);
    static rt::Ref<behavior::Attribute> readAttribute(const rt::Xml& xml, bool isEvent);
};

}  // namespace com::brevant::io
