/*
 * Exposes the simplex cache to code that reaches objects by name. The index arrays pass through a
 * pair of helpers that turn three fixed slots into a list and back, while metric and count are
 * bound directly.
 */
#include "physics/collision/PhSimplexCache.h"

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace physics::collision {

namespace {

rt::Dynamic cacheIndexList(const std::array<int32_t, 3>& indices) {
    auto list = rt::Array::make();
    for (int32_t i : indices) list->push(rt::Dynamic(i));
    return rt::Dynamic(list);
}

// The cache holds three slots; entries past a list written by name keep what they held.
void setCacheIndexList(std::array<int32_t, 3>& indices, const rt::Dynamic& v) {
    auto list = v.array();
    if (!list) return;
    // Stops at the shorter of the two lengths: writing [7] over {1, 2, 3} gives {7, 2, 3}, and a
    // fourth entry is ignored. count is not adjusted, so the caller sets it separately.
    for (size_t i = 0; i < indices.size() && i < list->items().size(); ++i) {
        indices[i] = rt::fromDynamic<int32_t>(list->items()[i]);
    }
}

} // namespace

void PhSimplexCache::describe(rt::ClassBuilder<PhSimplexCache>& c) {
    using T = PhSimplexCache;
    c.name("physics.collision.PhSimplexCache")
        .field("metric", &T::metric)
        .countField("count", &T::count, 3)
        .property("indexA", [](T& s) { return cacheIndexList(s.indexA); },
                  [](T& s, const rt::Dynamic& v) { setCacheIndexList(s.indexA, v); })
        .property("indexB", [](T& s) { return cacheIndexList(s.indexB); },
                  [](T& s, const rt::Dynamic& v) { setCacheIndexList(s.indexB, v); });
}

} // namespace physics::collision
