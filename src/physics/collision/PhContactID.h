#pragma once

#include <cstdint>

#include "physics/collision/Features.h"
#include "runtime/Object.h"

namespace physics::collision {

// Identifies a contact feature so the solver can match manifold points between steps. The key
// packs, lowest byte first: reference edge, incident edge, incident vertex, flip. indexA, indexB,
// typeA and typeB belong to the edge colliders and are not part of the key.
class PhContactID : public rt::Object {
public:
    static constexpr int32_t VERTEX = 0;
    static constexpr int32_t FACE = 1;

    Features features;
    int32_t _key = 0;
    int32_t indexA = 0;
    int32_t indexB = 0;
    int32_t typeA = 0;
    int32_t typeB = 0;

    PhContactID() { features._m_id = this; }
    PhContactID(const PhContactID& other);
    PhContactID& operator=(const PhContactID& other);

    // Copies the key (and so the features) only.
    void set(const PhContactID& other) { set_key(other._key); }
    // A new id with the same key and features; the edge colliders' fields start at 0.
    PhContactID copy() const;
    int32_t get_key() const { return _key; }
    int32_t set_key(int32_t value) {
        _key = value;
        const auto u = static_cast<uint32_t>(value);
        features._referenceEdge = static_cast<int32_t>(u & 0xFFu);
        features._incidentEdge = static_cast<int32_t>((u >> 8) & 0xFFu);
        features._incidentVertex = static_cast<int32_t>((u >> 16) & 0xFFu);
        features._flip = static_cast<int32_t>((u >> 24) & 0xFFu);
        return _key;
    }
    // The edge colliders' key: one byte each of indexA, indexB, typeA and typeB, so every feature
    // pair of an edge contact has its own key and warm starting matches points one to one.
    void keyFromEdgeFeatures() { set_key((indexA & 0xFF) | (indexB & 0xFF) << 8 | (typeA & 0xFF) << 16 | (typeB & 0xFF) << 24); }

    static void describe(rt::ClassBuilder<PhContactID>& c);
};

// The feature setters write into the owning id's key, so they are defined once the id is complete.
inline void Features::writeByte(int byteIndex, int32_t value) {
    if (!_m_id) return;
    uint32_t shift = 8u * static_cast<uint32_t>(byteIndex);
    uint32_t key = static_cast<uint32_t>(_m_id->_key);
    key = (key & ~(0xFFu << shift)) | ((static_cast<uint32_t>(value) & 0xFFu) << shift);
    _m_id->_key = static_cast<int32_t>(key);
}

inline int32_t Features::store(int32_t& field, int byteIndex, int32_t value) {
    field = value;
    writeByte(byteIndex, value);
    return value;
}

inline int32_t Features::set_referenceEdge(int32_t value) { return store(_referenceEdge, 0, value); }

inline int32_t Features::set_incidentEdge(int32_t value) { return store(_incidentEdge, 1, value); }

inline int32_t Features::set_incidentVertex(int32_t value) { return store(_incidentVertex, 2, value); }

inline int32_t Features::set_flip(int32_t value) { return store(_flip, 3, value); }

} // namespace physics::collision
