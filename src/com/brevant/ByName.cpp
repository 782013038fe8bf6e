#include "com/brevant/ByName.h"

namespace com::brevant::byname {

void nullArgument(const char* member, int argument) {
    throw rt::TextError(std::string(member) + ": argument " + std::to_string(argument) + " is null");
}

void fail(const char* member, const std::string& what) { throw rt::TextError(std::string(member) + ": " + what); }

}  // namespace com::brevant::byname
