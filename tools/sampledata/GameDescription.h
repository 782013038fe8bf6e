#pragma once

#include "DataWriter.h"

namespace sampledata {

// The engine's description files: game, scene list, resources, behaviours
// and the nine scenes.
class GameDescription {
public:
    static void write(DataWriter& out);

    struct BehaviorEntry {
        int id;
        const char* name;
        const char* className;
        bool actor;
    };
    // The game's own behaviour classes (event sheets come on top: 1000 + scene, 2000 + actor type).
    static const std::vector<BehaviorEntry>& behaviors();
    static const std::vector<int>& sceneIds();
    static const std::vector<int>& actorTypes();
};

}  // namespace sampledata
