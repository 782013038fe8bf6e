#pragma once

#include "runtime/Enum.h"

namespace com::brevant::utils {

// The eight colour-deficiency simulations, by index as the colour matrix
// switches on them.
class ColorDeficiencyTypes {
public:
    static constexpr const char* NAME = "com.brevant.utils.ColorDeficiencyTypes";
    enum Index { Protanopia, Protanomaly, Deuteranopia, Deuteranomaly, Tritanopia, Tritanomaly, Achromatopsia, Achromatomaly };

    // Registers the enumeration (once) and gives it.
    static const rt::EnumType& type();
    // The shared value of a constructor.
    static rt::Ref<rt::EnumValue> value(Index index);
};

}  // namespace com::brevant::utils
