#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace platform::system {
class SharedObject;
}
namespace rt {
template <class T>
class ClassBuilder;
}

// The four statics through which behaviours keep tags in named stores. Every
// call opens the store afresh from its file.
class AttributeSaving : public rt::Object {
public:
    // The store opened by the latest call.
    static rt::Ref<platform::system::SharedObject> _so;

    static void saveData(const rt::Dynamic& tag, const rt::Dynamic& value, const rt::Dynamic& file);
    static rt::Dynamic loadData(const rt::Dynamic& tag, const rt::Dynamic& file);
    static bool checkData(const rt::Dynamic& tag, const rt::Dynamic& file);
    static void printData(const rt::Dynamic& tag, const rt::Dynamic& file);

    static void describe(rt::ClassBuilder<AttributeSaving>& c);
};
