/*
 * Keeps a receiver alive by locking its shared owner until destruction.
 */
#include "com/brevant/utils/CallOutHold.h"

namespace com::brevant::utils {

CallOutHold::CallOutHold(const rt::Object& receiver) : held_(receiver.weak_from_this().lock()) {}

}  // namespace com::brevant::utils
