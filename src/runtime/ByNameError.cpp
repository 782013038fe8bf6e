/*
 * Words each failure of an access by name and throws it as a TextError, so control does not come
 * back from these functions.
 */
#include "runtime/ByNameError.h"

#include "runtime/TextError.h"

namespace rt {

void argumentError(const std::string& member, std::size_t argument) {
    throw TextError(member + ": argument " + std::to_string(argument) + " is null or of another class");
}

void readOnlyError(const std::string& member, const std::string& reason) {
    throw TextError(member + " is read-only by name: " + reason);
}

void memberError(const std::string& member, const std::string& what) { throw TextError(member + ": " + what); }

} // namespace rt
