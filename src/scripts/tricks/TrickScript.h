#pragma once

#include <optional>
#include <utility>

#include "runtime/ValueTraits.h"
#include "scripts/movement/PlayerScript.h"

namespace scripts {

// What the trick and grind behaviours add to the player's shared base: every
// write of an own attribute reports the change, and a value of another
// behaviour can be told apart from a missing one where a comparison with a
// missing value must not hold.
class TrickScript : public PlayerScript {
public:
    explicit TrickScript(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

protected:
    template <class V, class W>
    void put(V& field, const char* name, W&& value) {
        field = std::forward<W>(value);
        // Nothing listens unless the behaviour watches its properties; skip making the value then.
        if (checkProperties) propertyChanged(name, rt::ValueTraits<V>::toDynamic(field));
    }

    // The attribute as a number, or nothing when it holds no number (a missing behaviour, say).
    std::optional<double> numberOf(const AttributeRef& r) const;
};

}  // namespace scripts
