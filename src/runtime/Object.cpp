#include "runtime/Object.h"

#include <cstdint>
#include <mutex>
#include <typeinfo>
#include <unordered_set>

#include "runtime/Class.h"
#include "runtime/Reflect.h"

namespace rt {

namespace {

// The table of live objects. Objects are made on the asset worker thread
// too, hence the lock; it is never held across a call out.
struct LiveObjects {
    std::mutex lock;
    std::unordered_set<const Object*> objects;

    LiveObjects() { objects.reserve(4096); }
};

LiveObjects& liveObjects() {
    // Never destroyed: objects held by statics die after every other static.
    static LiveObjects* table = new LiveObjects();
    return *table;
}

void addLive(const Object* o) {
    LiveObjects& t = liveObjects();
    std::lock_guard<std::mutex> g(t.lock);
    t.objects.insert(o);
}

} // namespace

Object::Object() { addLive(this); }

Object::Object(const Object& other) : std::enable_shared_from_this<Object>(other) { addLive(this); }

Object::~Object() {
    LiveObjects& t = liveObjects();
    std::lock_guard<std::mutex> g(t.lock);
    t.objects.erase(this);
}

bool isLive(const Object* o) {
    if (!o) return false;
    LiveObjects& t = liveObjects();
    std::lock_guard<std::mutex> g(t.lock);
    return t.objects.count(o) != 0;
}

Ref<Object> lockIfLive(const Object* o) {
    if (!o) return nullptr;
    LiveObjects& t = liveObjects();
    std::lock_guard<std::mutex> g(t.lock);
    if (!t.objects.count(o)) return nullptr;
    // A live object whose last owner is going reads as gone too.
    return std::const_pointer_cast<Object>(o->weak_from_this().lock());
}

std::size_t liveObjectCount() {
    LiveObjects& t = liveObjects();
    std::lock_guard<std::mutex> g(t.lock);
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
