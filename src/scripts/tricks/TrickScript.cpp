/*
 * Reads an attribute and gives nothing, rather than a converted value, when it holds no number.
 */
#include "scripts/tricks/TrickScript.h"

namespace scripts {

std::optional<double> TrickScript::numberOf(const AttributeRef& r) const {
    rt::Dynamic v = read(r);
    if (!v.isNumber()) return std::nullopt;
    return v.toNumber();
}

}  // namespace scripts
