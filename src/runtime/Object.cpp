#include "runtime/Object.h"

#include <typeinfo>

#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace rt {

Object::~Object() = default;

const Class* Object::getClass() const {
    return findClassForType(typeid(*this));
}

std::string Object::className() const {
    const Class* c = getClass();
    return c ? c->name() : std::string();
}

std::string Object::toString() const {
    return className();
}

} // namespace rt
