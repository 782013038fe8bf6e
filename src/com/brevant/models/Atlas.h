#pragma once

#include "runtime/Object.h"

#include <string>
#include <vector>

namespace com::brevant::models {

// A named set of resources whose graphics are loaded and released together.
class Atlas : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Atlas>& c);

    // active starts equal to allScenes: those atlases are wanted from the start.
    Atlas(int ID, std::string name, bool allScenes, std::vector<int> members);

    int ID = 0;
    std::string name;
    bool allScenes = false;
    bool active = false;
    std::vector<int> members;
};

}  // namespace com::brevant::models
