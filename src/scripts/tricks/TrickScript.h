#pragma once

#include <optional>
#include <utility>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// What the trick and grind behaviours add to the player's shared base: a value
// of another behaviour can be told apart from a missing one where a comparison
// with a missing value must not hold.
class TrickScript : public PlayerScript {
public:
    explicit TrickScript(rt::Ref<rt::Object> owner) : PlayerScript(std::move(owner)) {}

protected:
    // The attribute as a number, or nothing when it holds no number (a missing behaviour, say).
    std::optional<double> numberOf(const AttributeRef& r) const;
};

}  // namespace scripts
