#pragma once

#include <memory>
#include <string>

#include "runtime/Object.h"
#include "runtime/Xml.h"

namespace com::brevant::models {
class Resource;
}

namespace com::brevant::io {

// Turns one element of the resource list into one resource. Readers are
// reachable by name like every class; they hold no state.
class AbstractReader : public rt::Object {
public:
    static void describe(rt::ClassBuilder<AbstractReader>& c);

    ~AbstractReader() override = default;

    virtual bool accepts(const std::string& type) const = 0;
    virtual std::shared_ptr<models::Resource> read(int ID, int atlasID, const std::string& type,
                                                   const std::string& name, const rt::Xml& xml) = 0;
};

}  // namespace com::brevant::io
