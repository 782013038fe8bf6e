/*
 * Fetches a game attribute by name, treats it as a list and returns one item.
 */
#include "scripts/GameLists.h"

#include "com/brevant/behavior/Script.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"

namespace scripts {

rt::Dynamic GameLists::gameListItem(const char* name, double index) {
    auto list = com::brevant::behavior::Script::getGameAttribute(name).array();
    // Negating index >= 0 also catches NaN, which index < 0 would let through. It rejects -0.5
    // too, before truncation could turn it into 0.
    if (!list || !(index >= 0) || index >= list->length()) return rt::Dynamic();
    return list->get(rt::intPart(index));
}

}  // namespace scripts
