#pragma once

#include <memory>

#include "com/brevant/io/Attribute.h"
#include "com/brevant/io/Behavior.h"
#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace com::brevant::io {

// Reads the behaviour definitions of the behaviour list.
class BehaviorReader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<BehaviorReader>& c);

    static std::shared_ptr<Behavior> readBehavior(const rt::Xml& xml);
    static std::shared_ptr<Attribute> readAttribute(const rt::Xml& xml, bool isEvent);
};

}  // namespace com::brevant::io
