#pragma once

#include <cstdint>

#include "runtime/Object.h"

namespace physics::collision {

class PhContactID;

// The unpacked bytes of a contact id's key. A setter keeps the whole value in its field and writes
// its low eight bits into its byte of the owning id's key; the underscore fields never touch it.
class Features : public rt::Object {
public:
    int32_t _referenceEdge = 0;
    int32_t _incidentEdge = 0;
    int32_t _incidentVertex = 0;
    int32_t _flip = 0;
    // The id this belongs to; kept pointing at the owner when ids are copied.
    PhContactID* _m_id = nullptr;

    Features() = default;
    // A copy belongs to no id until an id adopts it; assigning keeps the owner and copies the fields.
    Features(const Features& other)
        : rt::Object(other), _referenceEdge(other._referenceEdge), _incidentEdge(other._incidentEdge),
          _incidentVertex(other._incidentVertex), _flip(other._flip) {}
    Features& operator=(const Features& other) {
        _referenceEdge = other._referenceEdge;
        _incidentEdge = other._incidentEdge;
        _incidentVertex = other._incidentVertex;
        _flip = other._flip;
        return *this;
    }

    int32_t get_referenceEdge() const { return _referenceEdge; }
    int32_t set_referenceEdge(int32_t value);
    int32_t get_incidentEdge() const { return _incidentEdge; }
    int32_t set_incidentEdge(int32_t value);
    int32_t get_incidentVertex() const { return _incidentVertex; }
    int32_t set_incidentVertex(int32_t value);
    int32_t get_flip() const { return _flip; }
    int32_t set_flip(int32_t value);

    static void describe(rt::ClassBuilder<Features>& c);

private:
    void writeByte(int byteIndex, int32_t value);
    // Keeps the whole value in its field and its low byte in the key.
    int32_t store(int32_t& field, int byteIndex, int32_t value);
};

} // namespace physics::collision

// The setters are defined inline beside the id they write into.
#include "physics/collision/PhContactID.h"
#include "runtime/Object.h"
