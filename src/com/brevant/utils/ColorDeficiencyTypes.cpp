/*
 * Registers an enumeration of eight names and hands out its shared values by index.
 */
#include "com/brevant/utils/ColorDeficiencyTypes.h"

namespace com::brevant::utils {

const rt::EnumType& ColorDeficiencyTypes::type() {
    // The names stand in the order of Index, because value passes the enumerator on as a position:
    // Tritanopia is 4.
    return rt::registerEnum(NAME, {{"Protanopia"},
                                   {"Protanomaly"},
                                   {"Deuteranopia"},
                                   {"Deuteranomaly"},
                                   {"Tritanopia"},
                                   {"Tritanomaly"},
                                   {"Achromatopsia"},
                                   {"Achromatomaly"}});
}

rt::Ref<rt::EnumValue> ColorDeficiencyTypes::value(Index index) { return type().createByIndex(index); }

}  // namespace com::brevant::utils
