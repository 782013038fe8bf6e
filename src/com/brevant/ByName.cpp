/*
 * Gives the by-name checks one throwing exit through the runtime's error.
 */
#include "com/brevant/ByName.h"

namespace com::brevant::byname {

void fail(const char* member, const std::string& what) { rt::memberError(member, what); }

}  // namespace com::brevant::byname
