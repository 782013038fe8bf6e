#include "physics/collision/Features.h"

#include "physics/collision/PhContactID.h"

namespace physics::collision {

void Features::writeByte(int byteIndex, int32_t value) {
    if (!_m_id) return;
    uint32_t shift = 8u * static_cast<uint32_t>(byteIndex);
    uint32_t key = static_cast<uint32_t>(_m_id->_key);
    key = (key & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
    _m_id->_key = static_cast<int32_t>(key);
}

int32_t Features::set_referenceEdge(int32_t value) {
    _referenceEdge = value;
    writeByte(0, value);
    return value;
}

int32_t Features::set_incidentEdge(int32_t value) {
    _incidentEdge = value;
    writeByte(1, value);
    return value;
}

int32_t Features::set_incidentVertex(int32_t value) {
    _incidentVertex = value;
    writeByte(2, value);
    return value;
}

int32_t Features::set_flip(int32_t value) {
    _flip = value;
    writeByte(3, value);
    return value;
}

} // namespace physics::collision
