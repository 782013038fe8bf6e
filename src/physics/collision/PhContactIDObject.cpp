/*
 * Exposes by name a contact id that is shared with its owner, forwarding each call and property to
 * the PhContactID behind the wrapper's value. Writes therefore show up in the owner's id, while
 * copy hands out a separate one. The class name and the member names match those PhContactID
 * registers for itself.
 */
#include "physics/collision/PhContactIDObject.h"

#include "physics/collision/FeaturesObject.h"
#include "physics/common/math/PhBoxArgs.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

void PhContactIDObject::describe(rt::ClassBuilder<PhContactIDObject>& c) {
    namespace ba = common::math::boxargs;
    using B = PhContactIDObject;
    // The two key properties differ on writing: _key stores the number alone, whereas key goes
    // through set_key and decodes the features too. Writing 258 (0x0102) to key gives reference
    // edge 2 and incident edge 1.
    c.name("physics.collision.PhContactID")
        .rawMethod("set", [](B& b, const rt::Args& a) {
            // Takes over the key and the features decoded from it; indexA, indexB, typeA and typeB
            // stay as they are.
            b.value->set(ba::held<PhContactID>(a, 0, "PhContactID.set"));
            return rt::Dynamic();
        })
        .rawMethod("copy", [](B& b, const rt::Args&) { return rt::toDynamic(std::make_shared<PhContactID>(b.value->copy())); })
        .rawMethod("get_key", [](B& b, const rt::Args&) { return rt::Dynamic(b.value->get_key()); })
        .rawMethod("set_key", [](B& b, const rt::Args& a) {
            // Called without an argument, this sets key 0, which also clears the four features.
            return rt::Dynamic(b.value->set_key(a.empty() ? 0 : rt::fromDynamic<int32_t>(a[0])));
        })
        // The id's own features; a value written by name copies the four fields in, key untouched.
        .property("features", [](B& b) { return rt::toDynamic(rt::Ref<Features>(b.value, &b.value->features)); },
                  [](B& b, const rt::Dynamic& v) {
                      // The getter's reference shares ownership of the whole id, so the features
                      // stay valid while a script holds them. A null reference written here is
                      // ignored.
                      if (auto f = rt::fromDynamic<rt::Ref<Features>>(v)) b.value->features = *f;
                  })
        .property("_key", [](B& b) { return rt::Dynamic(b.value->_key); },
                  [](B& b, const rt::Dynamic& v) { b.value->_key = rt::fromDynamic<int32_t>(v); })
        .property("key", [](B& b) { return rt::Dynamic(b.value->get_key()); },
                  [](B& b, const rt::Dynamic& v) { b.value->set_key(rt::fromDynamic<int32_t>(v)); })
        .property("indexA", [](B& b) { return rt::Dynamic(b.value->indexA); },
                  [](B& b, const rt::Dynamic& v) { b.value->indexA = rt::fromDynamic<int32_t>(v); })
        .property("indexB", [](B& b) { return rt::Dynamic(b.value->indexB); },
                  [](B& b, const rt::Dynamic& v) { b.value->indexB = rt::fromDynamic<int32_t>(v); })
        .property("typeA", [](B& b) { return rt::Dynamic(b.value->typeA); },
                  [](B& b, const rt::Dynamic& v) { b.value->typeA = rt::fromDynamic<int32_t>(v); })
        .property("typeB", [](B& b) { return rt::Dynamic(b.value->typeB); },
                  [](B& b, const rt::Dynamic& v) { b.value->typeB = rt::fromDynamic<int32_t>(v); })
        .staticField("VERTEX", &PhContactID::VERTEX)
        .staticField("FACE", &PhContactID::FACE);
}

} // namespace physics::collision
