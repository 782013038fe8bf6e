#pragma once

#include <memory>
#include <vector>

#include "com/brevant/models/collision/Hitbox.h"

namespace com::brevant::models::collision {

// A list of masks acting as one: its box bounds the members' boxes, and a
// test hits when one member hits.
class Masklist : public Hitbox {
public:
    static void describe(rt::ClassBuilder<Masklist>& c);

    // An empty list; make() builds one with members (they need the list's shared handle).
    explicit Masklist(const std::shared_ptr<Actor>& parent = nullptr);
    static std::shared_ptr<Masklist> make(const std::vector<std::shared_ptr<Mask>>& masks,
                                          const std::shared_ptr<Actor>& parent);

    Kind kind() const override { return Kind::Masklist; }

    bool collide(const std::shared_ptr<Mask>& other) override;
    bool collideMasklist(Masklist& other) override;
    void assignTo(const std::shared_ptr<Actor>& actor) override;
    void update() override;

    std::shared_ptr<Mask> add(const std::shared_ptr<Mask>& mask);
    std::shared_ptr<Mask> remove(const std::shared_ptr<Mask>& mask);
    void removeAt(int index = 0);
    void removeAll();
    std::shared_ptr<Mask> getMask(int index = 0) const;
    int get_count() const { return _count; }

    std::vector<std::shared_ptr<Mask>> _masks;
    std::vector<std::shared_ptr<Mask>> _temp;
    int _count = 0;

private:
    void inheritGroup(Mask& m) const;
};

}  // namespace com::brevant::models::collision
