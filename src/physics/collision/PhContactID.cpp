/*
 * Copies contact ids so that each copy's features point back at the copy, and registers the id
 * under its by-name interface. The packed _key and the four feature fields describe the same thing
 * twice, and features reaches its key through _m_id, so copying has to keep that link local.
 */
#include "physics/collision/PhContactID.h"

namespace physics::collision {

PhContactID::PhContactID(const PhContactID& other)
    : features(other.features), _key(other._key), indexA(other.indexA), indexB(other.indexB), typeA(other.typeA),
      typeB(other.typeB) {
    // The feature setters write their byte into the key of the id that _m_id names; left on
    // another id, set_flip here would change that id's key.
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
    // Features are decoded from the key, not copied: key 0x01020304 gives reference edge 4,
    // incident edge 3, incident vertex 2 and flip 1.
    id.set_key(_key);
    return id;
}

} // namespace physics::collision

#include "physics/common/math/PhBoxArgs.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhContactID::describe(rt::ClassBuilder<PhContactID>& c) {
    namespace ba = common::math::boxargs;
    using T = PhContactID;
    c.name("physics.collision.PhContactID")
        .rawMethod("set", [](T& id, const rt::Args& a) {
            id.set(ba::ref<T>(a, 0, "PhContactID.set"));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](T& id, const rt::Args&) { return rt::Dynamic(rt::Ref<rt::Object>(std::make_shared<T>(id.copy()))); })
        .method("get_key", &T::get_key)
        .method("set_key", &T::set_key)
        // The features stay the id's own: a value written by name copies the four fields in.
        .property("features", [](T& id) { return ba::member(id, id.features); },
                  [](T& id, const rt::Dynamic& v) {
                      // A value that is no Features object changes nothing. The fields are written
                      // directly, not through the setters, so _key keeps its value.
                      if (auto f = v.objectAs<Features>()) {
                          id.features._referenceEdge = f->_referenceEdge;
                          id.features._incidentEdge = f->_incidentEdge;
                          id.features._incidentVertex = f->_incidentVertex;
                          id.features._flip = f->_flip;
                      }
                  })
        .field("_key", &T::_key)
        .property("key", [](T& id) { return rt::Dynamic(id.get_key()); },
                  [](T& id, const rt::Dynamic& v) { id.set_key(rt::fromDynamic<int32_t>(v)); })
        .field("indexA", &T::indexA)
        .field("indexB", &T::indexB)
        .field("typeA", &T::typeA)
        .field("typeB", &T::typeB)
        .staticField("VERTEX", &T::VERTEX)
        .staticField("FACE", &T::FACE);
}

} // namespace physics::collision
