#pragma once

#include <map>
#include <memory>
#include <string>

#include "com/brevant/behavior/BehaviorInstance.h"

namespace com::brevant::io {

// The readers build the behaviour runtime's own records, so what they read is
// reachable by name as it stands.
using BehaviorInstance = behavior::BehaviorInstance;

// Attached behaviours keyed by the behaviour id as written in the data.
using BehaviorValues = std::map<std::string, std::shared_ptr<BehaviorInstance>>;

}  // namespace com::brevant::io
