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

int32_t PhContactID::set_key(int32_t value) {
    _key = value;
    uint32_t u = static_cast<uint32_t>(value);
    features._referenceEdge = static_cast<int32_t>(u & 0xFFu);
    features._incidentEdge = static_cast<int32_t>((u >> 8) & 0xFFu);
    features._incidentVertex = static_cast<int32_t>((u >> 16) & 0xFFu);
    features._flip = static_cast<int32_t>((u >> 24) & 0xFFu);
    return _key;
}

} // namespace physics::collision
