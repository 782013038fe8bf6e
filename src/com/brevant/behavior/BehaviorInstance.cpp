/*
 * Publishes a plain record that pairs a behaviour's id with one owner's stored values, so that it
 * can be created and read by name.
 */
#include "com/brevant/behavior/BehaviorInstance.h"

#include "runtime/ClassBuilder.h"

namespace com::brevant::behavior {

BehaviorInstance::BehaviorInstance(int behaviorID, rt::Ref<rt::StringMap> values)
    : behaviorID(behaviorID), values(std::move(values)) {}

void BehaviorInstance::describe(rt::ClassBuilder<BehaviorInstance>& c) {
    c.name("com.brevant.behavior.BehaviorInstance")
        .factory([](const rt::Args& a) {
            int id = a.empty() ? 0 : a[0].toInt();
            // A missing second argument leaves values null, which Behavior::forOwner takes as
            // nothing configured.
            return std::make_shared<BehaviorInstance>(id, a.size() > 1 ? a[1].stringMap() : nullptr);
        })
        .field("behaviorID", &BehaviorInstance::behaviorID)
        .field("values", &BehaviorInstance::values)
        .field("enabled", &BehaviorInstance::enabled);
}

}  // namespace com::brevant::behavior
