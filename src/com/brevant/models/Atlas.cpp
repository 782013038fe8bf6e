#include "com/brevant/models/Atlas.h"


namespace com::brevant::models {

Atlas::Atlas(int ID_, std::string name_, bool allScenes_, std::vector<int> members_)
    : ID(ID_), name(std::move(name_)), allScenes(allScenes_), active(allScenes_), members(std::move(members_)) {}

// Atlas::describe lives with the game-data model registrations for now (one definition only).

}  // namespace com::brevant::models
