#pragma once

#include "runtime/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace com::brevant::models {
class Actor;
}

namespace com::brevant::models::actor {

// The run-time group of actors while a scene runs.
class Group : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Group>& c);

    Group(int ID, std::string name);

    // Appends without a duplicate check.
    void addChild(const std::shared_ptr<Actor>& actor) { list.push_back(actor); }
    // Drops every listing of the actor, so a removed actor is never found through its group again.
    void removeChild(const std::shared_ptr<Actor>& actor);
    std::string toString() const override { return sID; }

    std::vector<std::shared_ptr<Actor>> list;
    std::string name;
    int ID = 0;
    std::string sID;
};

}  // namespace com::brevant::models::actor
