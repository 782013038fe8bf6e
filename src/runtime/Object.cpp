#include "runtime/Object.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <typeinfo>
#include <vector>

#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace rt {

namespace {

// A set of addresses, open-addressed: records the physics step makes and
// drops by the thousand cost no allocation to track. Each address is kept
// inverted, so the table is no reference to what it lists: a leak checker
// still sees an object nothing else holds as lost.
class AddressSet {
public:
    AddressSet() : slots_(std::size_t(1) << 12, empty) {}

    void insert(const Object* o) {
        if ((count_ + 1) * 2 > slots_.size()) grow();
        place(key(o));
    }

    std::size_t count(const Object* o) const {
        const Key k = key(o);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(k);; i = (i + 1) & mask) {
            if (slots_[i] == k) return 1;
            if (slots_[i] == empty) return 0;
        }
    }

    void erase(const Object* o) {
        const Key k = key(o);
        const std::size_t mask = slots_.size() - 1;
        std::size_t hole = home(k);
        while (slots_[hole] != k) {
            if (slots_[hole] == empty) return;
            hole = (hole + 1) & mask;
        }
        // Shift later members of the run back, so no lookup stops early at the hole.
        for (std::size_t j = (hole + 1) & mask; slots_[j] != empty; j = (j + 1) & mask) {
            const std::size_t h = home(slots_[j]);
            const bool reachesHole = hole <= j ? (h <= hole || h > j) : (h <= hole && h > j);
            if (reachesHole) {
                slots_[hole] = slots_[j];
                hole = j;
            }
        }
        slots_[hole] = empty;
        --count_;
    }

    std::size_t size() const { return count_; }

private:
    using Key = std::uintptr_t;
    // No object lives at the last address, so its inverse, zero, marks a free slot.
    static constexpr Key empty = 0;
    std::vector<Key> slots_;
    std::size_t count_ = 0;

    static Key key(const Object* o) { return ~reinterpret_cast<Key>(o); }

    std::size_t home(Key k) const {
        std::uint64_t h = k;
        h ^= h >> 29;
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h) & (slots_.size() - 1);
    }

    void place(Key k) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = home(k);
        while (slots_[i] != empty) {
            if (slots_[i] == k) return;
            i = (i + 1) & mask;
        }
        slots_[i] = k;
        ++count_;
    }

    void grow() {
        std::vector<Key> old(slots_.size() * 2, empty);
        old.swap(slots_);
        count_ = 0;
        for (Key k : old) {
            if (k != empty) place(k);
        }
    }
};

// Guards the table. Objects are made on the asset worker thread too, but
// seldom: the lock is all but never contended, and it is held only for a few
// instructions, never across a call out.
class SpinLock {
public:
    void lock() {
        while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    void unlock() { flag_.clear(std::memory_order_release); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};

// The table of live objects.
struct LiveObjects {
    SpinLock lock;
    AddressSet objects;
};

LiveObjects& liveObjects() {
    // Never destroyed: objects held by statics die after every other static.
    static LiveObjects* table = new LiveObjects();
    return *table;
}

void addLive(const Object* o) {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    t.objects.insert(o);
}

} // namespace

Object::Object() { addLive(this); }

Object::Object(const Object& other) : std::enable_shared_from_this<Object>(other) { addLive(this); }

Object::~Object() {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    t.objects.erase(this);
}

bool isLive(const Object* o) { return o && detail::liveAt(o); }

Ref<Object> lockIfLive(const Object* o) { return o ? detail::heldAt(o) : nullptr; }

namespace detail {

bool liveAt(const Object* o) {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    return t.objects.count(o) != 0;
}

Ref<Object> heldAt(const Object* o) {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    if (!t.objects.count(o)) return nullptr;
    // A live object whose last owner is going (its destructors may be running)
    // reads as gone too, as does one not yet handed to its shared owner.
    return std::const_pointer_cast<Object>(o->weak_from_this().lock());
}

bool liveAndOf(const Object* o, bool inPlace, bool (*isA)(const Object*)) {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    if (!t.objects.count(o)) return false;
    // Not locked: no owner is made here, so none can be let go under the lock.
    const std::weak_ptr<const Object> owner = o->weak_from_this();
    if (owner.expired()) {
        // Had it a shared owner ever (a control block), the owner has let it go and its
        // destructors may be running. Without one it is being made, or lives in place.
        const bool hadOwner = owner.owner_before(std::weak_ptr<const Object>()) ||
                              std::weak_ptr<const Object>().owner_before(owner);
        if (hadOwner || !inPlace) return false;
    }
    // The class is read while the table vouches for the object.
    return isA(o);
}

} // namespace detail

std::size_t liveObjectCount() {
    LiveObjects& t = liveObjects();
    std::lock_guard<SpinLock> g(t.lock);
    return t.objects.size();
}

const Class* Object::getClass() const {
    // Every member read by name asks for the class: a small cache by type
    // spares hashing the type's name each time. A registered class keeps its
    // name and address for the run; an unregistered type is asked again, as
    // it may register later.
    struct Entry {
        const std::type_info* type = nullptr;
        const Class* cls = nullptr;
    };
    thread_local Entry cache[128];
    const std::type_info& type = typeid(*this);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % 128];
    if (e.type == &type) return e.cls;
    const Class* c = findClassForType(type);
    if (c) e = Entry{&type, c};
    return c;
}

std::string Object::className() const {
    const Class* c = getClass();
    return c ? c->name() : std::string();
}

std::string Object::toString() const {
    return className();
}

} // namespace rt
