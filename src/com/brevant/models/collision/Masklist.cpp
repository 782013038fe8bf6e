/*
 * Lets a group of masks act as one Hitbox. add() links a member to the list and to the list's
 * actor, merges the groups it collides with, and calls update(), which rebuilds the surrounding
 * box from the members and passes the change to an enclosing list. collide() walks the members,
 * filters them by group through GameModel::collisionMap, and takes over the result of the first
 * hit. Members have to be Hitboxes or derived from them, because update() throws for other masks.
 * Thread-local depth counters stop walks through lists that contain themselves.
 */
#include "com/brevant/models/collision/Masklist.h"

#include <algorithm>
#include <cmath>

#include "com/brevant/models/Actor.h"
#include "com/brevant/models/GameModel.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"
#include "runtime/TextError.h"

namespace com::brevant::models::collision {

namespace {

// Lists nest in lists, and by name a list may end up inside itself or be its own members' list:
// the walks that follow members and lists stop at this depth.
constexpr int MAX_NESTING = 64;

// Counts one level of recursion for the lifetime of the object. The constructor increments even
// when the level is refused, so the destructor's decrement balances on early returns and
// exceptions too. Depths 1 to 64 are allowed.
struct Nesting {
    explicit Nesting(int& depth) : depth_(depth), allowed(++depth <= MAX_NESTING) {}
    ~Nesting() { --depth_; }
    int& depth_;
    const bool allowed;
};

// Looks up row a, column b. Negative groups and positions beyond the table answer false, and each
// row's own length is checked since rows may differ.
bool tableSaysCollide(int a, int b) {
    const auto& map = GameModel::collisionMap;
    if (a < 0 || b < 0 || static_cast<size_t>(a) >= map.size()) return false;
    const auto& row = map[static_cast<size_t>(a)];
    return static_cast<size_t>(b) < row.size() && row[static_cast<size_t>(b)];
}

}  // namespace

Masklist::Masklist(const std::shared_ptr<Actor>& parent) {
    // Starts false so that add() can turn it on when a solid member arrives; the Mask default is
    // true.
    solid = false;
    parent_ = parent;
}

std::shared_ptr<Masklist> Masklist::make(const std::vector<std::shared_ptr<Mask>>& masks,
                                         const std::shared_ptr<Actor>& parent) {
    // The list must be owned by a shared_ptr before the first add(), which stores a weak link to
    // it in every member. Null entries are ignored by add().
    auto list = std::make_shared<Masklist>(parent);
    for (const auto& m : masks) list->add(m);
    return list;
}

// Replaces the INHERIT_ID placeholder with the actor's group for good. Without a parent the
// placeholder stays and is tried again at the next test.
void Masklist::inheritGroup(Mask& m) const {
    if (m.groupID != GameModel::INHERIT_ID) return;
    if (Actor* a = m.parentPtr()) m.groupID = a->groupID;
}

bool Masklist::collide(const std::shared_ptr<Mask>& other) {
    if (!other) return false;
    // By name a list may be put inside itself, or one list in another many times: within one test
    // each list is walked once (a second walk would answer as the first did, false).
    static thread_local std::vector<const Masklist*> walked;
    static thread_local int depth = 0;
    Nesting nesting(depth);
    // Declared after nesting and therefore destroyed before it, while depth still counts this
    // call. Depth 1 then means the outermost walk is ending and walked can be emptied. In the
    // opposite order depth would already be 0 and the list would not be cleared.
    struct Walk {
        ~Walk() {
            if (depth == 1) walked.clear();
        }
    } walk;
    if (!nesting.allowed || std::find(walked.begin(), walked.end(), this) != walked.end()) return false;
    walked.push_back(this);
    for (size_t i = 0; i < _masks.size(); ++i) {
        // The copied handle keeps the member alive during its test, even if _masks changes
        // meanwhile.
        std::shared_ptr<Mask> m = _masks[i];
        if (!m) continue;
        inheritGroup(*m);
        // A list's members carry their own groups, so the table is not asked about the list's own
        // groupID. When a member passes itself to that list, the list's collide() applies the
        // table to each of its members.
        bool exempt = other->kind() == Kind::Masklist || other->groupID == GameModel::REGION_ID;
        if (!exempt && !tableSaysCollide(m->groupID, other->groupID)) continue;
        if (!m->collide(other)) continue;
        lastBounds = m->lastBounds;
        lastCheckedMask = m;
        lastColID = other->groupID;
        return true;
    }
    return false;
}

// Tests members pair by pair and stops at the first hit. The outcome is written to other, with the
// group of this list's member as its lastColID. The group table is not consulted at this level.
bool Masklist::collideMasklist(Masklist& other) {
    for (size_t i = 0; i < _masks.size(); ++i) {
        std::shared_ptr<Mask> a = _masks[i];
        if (!a) continue;
        inheritGroup(*a);
        for (size_t k = 0; k < other._masks.size(); ++k) {
            std::shared_ptr<Mask> b = other._masks[k];
            if (!b) continue;
            inheritGroup(*b);
            if (!a->collide(b)) continue;
            other.lastBounds = b->lastBounds;
            other.lastCheckedMask = b;
            other.lastColID = a->groupID;
            return true;
        }
    }
    return false;
}

void Masklist::assignTo(const std::shared_ptr<Actor>& actor) {
    // Members only get their parent replaced, so the bounds are computed once, by the update()
    // that Mask::assignTo() runs for a non-null actor.
    for (auto& m : _masks)
        if (m) m->setParent(actor);
    Mask::assignTo(actor);
}

void Masklist::update() {
    static thread_local int depth = 0;
    Nesting nesting(depth);
    if (!nesting.allowed) return;
    int left = 100000, top = 100000, right = 0, bottom = 0;
    // _count and the vector size can differ for a while, for example when remove() lowers the
    // count before swapping vectors, so the smaller one limits the index.
    for (int i = std::min(_count, static_cast<int>(_masks.size())) - 1; i >= 0; --i) {
        if (!_masks[static_cast<size_t>(i)]) continue;
        auto h = std::dynamic_pointer_cast<Hitbox>(_masks[static_cast<size_t>(i)]);
        if (!h) throw rt::TextError("Invalid Cast");
        // Members at (0, 0) and (20, 5), each 10 by 10, give left 0, top 0, right 30 and bottom
        // 15, so the list becomes 30 by 15.
        left = std::min(left, h->_x);
        top = std::min(top, h->_y);
        // A mask's place and size are written by name to any integer: the bounds wrap as the
        // runtime's integer arithmetic does.
        right = std::max(right, rt::addInt(h->_x, h->_width));
        bottom = std::max(bottom, rt::addInt(h->_y, h->_height));
    }
    _x = left;
    _y = top;
    auto wrappedDifference = [](int a, int b) {
        // Unsigned subtraction wraps, where signed overflow would be undefined.
        return static_cast<int>(static_cast<unsigned>(a) - static_cast<unsigned>(b));
    };
    _width = wrappedDifference(right, left);
    _height = wrappedDifference(bottom, top);
    // Informs the list around this one, provided that this list has a parent.
    Hitbox::update();
}

std::shared_ptr<Mask> Masklist::add(const std::shared_ptr<Mask>& mask) {
    if (!mask) return mask;
    // _count can be lowered by name below the vector size; the new mask then takes over the slot
    // at _count instead of being appended.
    if (static_cast<size_t>(_count) < _masks.size())
        _masks[static_cast<size_t>(_count)] = mask;
    else
        _masks.push_back(mask);
    ++_count;
    mask->list = std::static_pointer_cast<Masklist>(weak_from_this().lock());
    mask->setParent(parent());
    solid = solid || mask->solid;
    update();
    // Has to run after setParent(), which supplies the group to inherit, and before the lookup
    // below, which uses the resolved groupID as its key.
    inheritGroup(*mask);
    if (GameModel::instance) {
        // Merges without duplicates: collideTypes {1, 2} and a group entry {2, 3} give {1, 2, 3}.
        auto it = GameModel::instance->groupsCollidesWith.find(mask->groupID);
        if (it != GameModel::instance->groupsCollidesWith.end())
            for (int g : it->second)
                if (std::find(collideTypes.begin(), collideTypes.end(), g) == collideTypes.end())
                    collideTypes.push_back(g);
    }
    return mask;
}

std::shared_ptr<Mask> Masklist::remove(const std::shared_ptr<Mask>& mask) {
    // A mask that is not in the list is returned with nothing changed.
    if (std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
    _temp.clear();
    for (auto& m : _masks) {
        if (m == mask) {
            // A list written by name may hold null entries; remove(null) drops them.
            if (m) m->list.reset();
            --_count;
            update();
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
    return mask;
}

void Masklist::removeAt(int index) {
    _temp.clear();
    int n = static_cast<int>(_masks.size());
    if (n == 0) return;
    // Large indexes wrap around: 5 with three masks gives 2. fmod keeps the sign, so -1 stays -1
    // and matches no slot.
    int at = static_cast<int>(std::fmod(static_cast<double>(index), static_cast<double>(n)));
    for (int i = n - 1; i >= 0; --i) {
        auto& m = _masks[static_cast<size_t>(i)];
        if (i == at) {
            if (m) m->list.reset();
            --_count;
            update();
        } else {
            _temp.push_back(m);
        }
    }
    std::swap(_masks, _temp);
}

void Masklist::removeAll() {
    for (auto& m : _masks)
        if (m) m->list.reset();
    _count = 0;
    _masks.clear();
    _temp.clear();
    update();
}

std::shared_ptr<Mask> Masklist::getMask(int index) const {
    int n = static_cast<int>(_masks.size());
    if (n == 0) return nullptr;
    // Index 7 with three masks gives 1. A negative remainder returns null, yet -3 gives 0 and so
    // the first mask.
    int at = index % n;
    if (at < 0) return nullptr;
    return _masks[static_cast<size_t>(at)];
}

void Masklist::describe(rt::ClassBuilder<Masklist>& c) {
    c.name("com.brevant.models.collision.Masklist")
        .base<Hitbox>()
        .factory([](const rt::Args& a) {
            std::vector<std::shared_ptr<Mask>> masks;
            if (!a.empty())
                if (auto list = a[0].array())
                    for (const auto& m : *list) masks.push_back(m.objectAs<Mask>());
            return Masklist::make(masks, a.size() > 1 ? a[1].objectAs<Actor>() : nullptr);
        })
        .field("_masks", &Masklist::_masks)
        .field("_temp", &Masklist::_temp)
        // Never past the masks the list holds: the list walks and counts on from it.
        .property("_count", [](Masklist& m) { return rt::Dynamic(m._count); },
                  [](Masklist& m, const rt::Dynamic& v) {
                      m._count = std::clamp(rt::fromDynamic<int>(v), 0, static_cast<int>(m._masks.size()));
                  })
        .property("count", [](Masklist& m) { return rt::Dynamic(m._count); })
        .rawMethod("add", [](Masklist& m, const rt::Args& a) {
            return rt::Dynamic(rt::Ref<rt::Object>(m.add(a.empty() ? nullptr : a[0].objectAs<Mask>())));
        })
        .rawMethod("remove", [](Masklist& m, const rt::Args& a) {
            return rt::Dynamic(rt::Ref<rt::Object>(m.remove(a.empty() ? nullptr : a[0].objectAs<Mask>())));
        })
        .method("removeAt", &Masklist::removeAt, {0})
        .method("removeAll", &Masklist::removeAll)
        .rawMethod("getMask", [](Masklist& m, const rt::Args& a) {
            return rt::Dynamic(rt::Ref<rt::Object>(m.getMask(a.empty() ? 0 : a[0].toInt())));
        })
        .method("get_count", &Masklist::get_count);
}

}  // namespace com::brevant::models::collision
