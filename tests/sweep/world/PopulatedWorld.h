#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace sweep_world {

// A physics world made through names only, as a script makes one: a static
// ground of a box and an edge, dynamic bodies of boxes and circles resting on
// it and on one another, a kinematic box pressed against one of them, a joint
// of each kind, a controller, a debug draw; stepped until its contacts touch.
// Everything is reached by name: the sweep calls members on what it holds.
class PopulatedWorld {
public:
    // An object of the world the sweep calls members on, or passes as an argument.
    struct Part {
        std::string label;
        rt::Ref<rt::Object> object;
    };

    PopulatedWorld();
    PopulatedWorld(const PopulatedWorld&) = delete;
    PopulatedWorld& operator=(const PopulatedWorld&) = delete;

    const rt::Ref<rt::Object>& world() const { return world_; }
    // One object of each kind, in a fixed order: the world, its bodies, a fixture,
    // one contact of each contact class, the edges, every joint, what the world holds.
    const std::vector<Part>& targets() const { return targets_; }
    // A target or an argument part by its label.
    const rt::Ref<rt::Object>& part(const std::string& label) const;

    // The name a value goes by in a printed by-name sequence.
    std::string describe(const rt::Dynamic& v) const;
    void name(const rt::Dynamic& v, const std::string& label);

    // A step as the game makes it.
    void step() const;
    // The by-name teardown every case ends with: steps, a body destroyed, a new
    // body dropped where it was (so a freed proxy node is taken again), the
    // rest destroyed one by one with a step after each, then a last step.
    // Variant 0 destroys the bodies first to last; 1 every joint first, then
    // the bodies last to first; 2 each body's fixtures one by one before it.
    void destroyEveryBody(int variant = 0) const;

    // Lets go of every part but the world: from then on the world alone holds
    // them, as when a script keeps no variable of its own.
    void dropParts();
    // Lets go of the worlds too (the names stay, for printing).
    void dropWorld() {
        world_ = nullptr;
        other_ = nullptr;
    }
    // Lets go of everything, the world last.
    void release();

private:
    rt::Ref<rt::Object> world_;
    // A second world, whose parts the sweep passes where this world's belong.
    rt::Ref<rt::Object> other_;
    std::vector<Part> targets_;
    std::vector<std::pair<const void*, std::string>> names_;

    rt::Ref<rt::Object> body(const char* label, const char* type, double x, double y, bool target = false);
    void box(const rt::Ref<rt::Object>& body, double hx, double hy) const;
    void circle(const rt::Ref<rt::Object>& body, double radius) const;
    void edge(const rt::Ref<rt::Object>& body, double x1, double y1, double x2, double y2) const;
    rt::Ref<rt::Object> joint(const char* label, const rt::Ref<rt::Object>& def, bool target = true);
    // A part the sweep calls members on (a target) or only passes as an argument.
    void add(const std::string& label, const rt::Ref<rt::Object>& object, bool target = true);
    std::vector<Part> arguments_;
};

// What a by-name value reads as: a vector, a number, an object's class.
rt::Dynamic vec(double x, double y);
rt::Ref<rt::Object> make(const char* className, const rt::Args& args = {});

// Each filled cell of a contact factory's table of registers, read by name:
// its creation and destruction functions and the two shape types it pairs.
void eachRegister(const rt::Ref<rt::Object>& factory,
                  const std::function<void(rt::Dynamic create, rt::Dynamic destroy, int a, int b)>& f);

} // namespace sweep_world
