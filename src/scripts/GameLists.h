#pragma once

#include "runtime/Dynamic.h"

namespace scripts {

// The list-valued game attributes ("LIST_TARGET", "GameSETTINGS", ...) as the
// game's scripts read them item by item.
class GameLists {
public:
    // Item of the named list at the index taken toward zero; none when the
    // attribute is no list or the index lies outside it (NaN included).
    static rt::Dynamic gameListItem(const char* name, double index);
};

}  // namespace scripts
