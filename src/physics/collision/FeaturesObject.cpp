/*
 * Describes features held by shared reference, under the same dotted name and members as Features.
 * Small factories turn pointers to members of Features into accessors that go through the box's
 * value, so the four parts share one implementation. Writes therefore reach the features inside
 * the owning id, and its key too when they pass through a setter.
 */
#include "physics/collision/FeaturesObject.h"

#include <functional>
#include <utility>

#include "physics/collision/PhContactIDObject.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

namespace {

// A feature field: the plain property goes through the setter (and so the key), the underscore
// field is written as it is.
using FeatureGetter = int32_t (Features::*)() const;
using FeatureSetter = int32_t (Features::*)(int32_t);

} // namespace

void FeaturesObject::describe(rt::ClassBuilder<FeaturesObject>& c) {
    using B = FeaturesObject;
    // The returned closures capture the member pointer by value, since they are called long after
    // describe and its locals are gone.
    auto getter = [](FeatureGetter g) {
        return [g](B& b, const rt::Args&) { return rt::Dynamic(((*b.value).*g)()); };
    };
    // Called without an argument, a set method stores 0. It returns whatever the Features setter
    // returns.
    auto setter = [](FeatureSetter s) {
        return [s](B& b, const rt::Args& a) { return rt::Dynamic(((*b.value).*s)(a.empty() ? 0 : rt::fromDynamic<int32_t>(a[0]))); };
    };
    // Builds a reader and a writer, first and second of the pair. The writer calls the setter, so
    // the low byte of the value also goes into the key.
    auto property = [](FeatureGetter g, FeatureSetter s) {
        return std::make_pair(std::function<rt::Dynamic(B&)>([g](B& b) { return rt::Dynamic(((*b.value).*g)()); }),
                              std::function<void(B&, const rt::Dynamic&)>(
                                  [s](B& b, const rt::Dynamic& v) { ((*b.value).*s)(rt::fromDynamic<int32_t>(v)); }));
    };
    // Same pair shape, but through a pointer to the data member. Writing 1 to _flip this way
    // changes the field and leaves the key alone.
    auto raw = [](int32_t Features::*field) {
        return std::make_pair(std::function<rt::Dynamic(B&)>([field](B& b) { return rt::Dynamic((*b.value).*field); }),
                              std::function<void(B&, const rt::Dynamic&)>(
                                  [field](B& b, const rt::Dynamic& v) { (*b.value).*field = rt::fromDynamic<int32_t>(v); }));
    };
    auto referenceEdge = property(&Features::get_referenceEdge, &Features::set_referenceEdge);
    auto incidentEdge = property(&Features::get_incidentEdge, &Features::set_incidentEdge);
    auto incidentVertex = property(&Features::get_incidentVertex, &Features::set_incidentVertex);
    auto flip = property(&Features::get_flip, &Features::set_flip);
    auto rawReferenceEdge = raw(&Features::_referenceEdge);
    auto rawIncidentEdge = raw(&Features::_incidentEdge);
    auto rawIncidentVertex = raw(&Features::_incidentVertex);
    auto rawFlip = raw(&Features::_flip);
    c.name("physics.collision.Features")
        .rawMethod("get_referenceEdge", getter(&Features::get_referenceEdge))
        .rawMethod("set_referenceEdge", setter(&Features::set_referenceEdge))
        .property("_referenceEdge", rawReferenceEdge.first, rawReferenceEdge.second)
        .rawMethod("get_incidentEdge", getter(&Features::get_incidentEdge))
        .rawMethod("set_incidentEdge", setter(&Features::set_incidentEdge))
        .property("_incidentEdge", rawIncidentEdge.first, rawIncidentEdge.second)
        .rawMethod("get_incidentVertex", getter(&Features::get_incidentVertex))
        .rawMethod("set_incidentVertex", setter(&Features::set_incidentVertex))
        .property("_incidentVertex", rawIncidentVertex.first, rawIncidentVertex.second)
        .rawMethod("get_flip", getter(&Features::get_flip))
        .rawMethod("set_flip", setter(&Features::set_flip))
        .property("_flip", rawFlip.first, rawFlip.second)
        // The owning id, which the features live inside; read-only, since the link is fixed when
        // the id is built.
        .property("_m_id",
                  [](B& b) {
                      // Features that no id has adopted have a null owner and read as null.
                      // Otherwise the new reference points at the id but shares ownership with the
                      // features' reference. That keeps the id alive only because the features
                      // live inside it and are held through whatever owns the id.
                      PhContactID* id = b.value->_m_id;
                      return id ? rt::toDynamic(rt::Ref<PhContactID>(b.value, id)) : rt::Dynamic();
                  })
        .property("referenceEdge", referenceEdge.first, referenceEdge.second)
        .property("incidentEdge", incidentEdge.first, incidentEdge.second)
        .property("incidentVertex", incidentVertex.first, incidentVertex.second)
        .property("flip", flip.first, flip.second);
}

} // namespace physics::collision
