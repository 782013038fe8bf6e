#include "physics/collision/PhContactID.h"

namespace physics::collision {

PhContactID::PhContactID(const PhContactID& other)
    : features(other.features), _key(other._key), indexA(other.indexA), indexB(other.indexB), typeA(other.typeA),
      typeB(other.typeB) {
    features._m_id = this;
}

PhContactID& PhContactID::operator=(const PhContactID& other) {
    features = other.features;
    features._m_id = this;
    _key = other._key;
    indexA = other.indexA;
    indexB = other.indexB;
    typeA = other.typeA;
    typeB = other.typeB;
    return *this;
}

PhContactID PhContactID::copy() const {
    PhContactID id;
    id.set_key(_key);
    return id;
}

} // namespace physics::collision
