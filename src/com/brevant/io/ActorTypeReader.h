#pragma once

#include "com/brevant/io/AbstractReader.h"
#include "com/brevant/io/BehaviorInstance.h"
#include "runtime/Array.h"
#include "runtime/StringMap.h"

namespace com::brevant::io {

// Reads actor types, and the lists of attached behaviours with their
// configured values that actor types, scenes and placed actors carry.
class ActorTypeReader : public AbstractReader {
public:
    static void describe(rt::ClassBuilder<ActorTypeReader>& c);

    // List positions above this are refused rather than grown into.
    static constexpr int MAX_LIST_INDEX = 100000;

    bool accepts(const std::string& type) const override { return type == "actor"; }
    std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type, const std::string& name,
                                           const rt::Xml& xml) override;

    // The enabled behaviours among the element's children, by behaviour id text.
    static BehaviorValues readBehaviors(const rt::Xml& xml);
    static std::shared_ptr<BehaviorInstance> readBehavior(const rt::Xml& xml);
    static rt::Ref<rt::Array> readList(const rt::Xml& xml);
    static rt::Ref<rt::StringMap> readMap(const rt::Xml& xml);

private:
    // The value of one list or map entry by its element kind; null for an unknown kind.
    static rt::Dynamic readValue(const rt::Xml& xml, bool& known);
};

}  // namespace com::brevant::io
