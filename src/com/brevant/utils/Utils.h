#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Object.h"

namespace platform::system {
class SharedObject;
}
namespace rt {
template <class T>
class ClassBuilder;
}

namespace com::brevant::utils {

// Static helpers shared by the engine and the scripting interface.
class Utils : public rt::Object {
public:
    using Store = rt::Ref<platform::system::SharedObject>;

    // Saved-data stores. Nothing reaches the file before a flush.
    static void saveToSharedObject(const Store& so, const std::string& name, const rt::Dynamic& value);
    static rt::Dynamic loadFromSharedObject(const Store& so, const std::string& name);
    // onComplete(true) once written, onComplete(false) after a failure; it may be null.
    static void flushSharedObject(const Store& so, const rt::Function& onComplete);
    static void saveMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete);
    // onComplete(false) when the store's file exists but could not be read.
    static void loadMap(const rt::Ref<rt::StringMap>& map, const std::string& fileName, const rt::Function& onComplete);

    static void describe(rt::ClassBuilder<Utils>& c);
};

}  // namespace com::brevant::utils
