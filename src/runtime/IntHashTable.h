#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/Object.h"

namespace rt {

// Integer-keyed table that keeps one entry per insertion: setting a key that is
// already present adds a further entry, get finds the earliest inserted entry
// of the key and remove takes that one away. Walks go in insertion order and
// tolerate removals made while walking.
template <class T>
class IntHashTable : public Object {
public:
    // The size and the iterator-reuse option are hints only; walks never allocate iterators here.
    explicit IntHashTable(int initialSize = 16, bool reuseIterator = false) : reuseIterator_(reuseIterator) {
        if (initialSize > 0) slots_.reserve(static_cast<std::size_t>(initialSize));
    }

    void set(std::int32_t key, T value) {
        index_[key].push_back(slots_.size());
        slots_.push_back(Slot{key, std::move(value), true});
        ++size_;
    }

    // The earliest entry of the key, or a default T (null) when there is none.
    T get(std::int32_t key) const {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) return T{};
        return slots_[it->second.front()].value;
    }

    bool has(std::int32_t key) const {
        auto it = index_.find(key);
        return it != index_.end() && !it->second.empty();
    }

    // Removes the earliest entry of the key; whether there was one.
    bool remove(std::int32_t key) {
        auto it = index_.find(key);
        if (it == index_.end() || it->second.empty()) return false;
        Slot& s = slots_[it->second.front()];
        s.used = false;
        s.value = T{};
        it->second.erase(it->second.begin());
        if (it->second.empty()) index_.erase(it);
        --size_;
        compactIfSparse();
        return true;
    }

    void clear() {
        slots_.clear();
        index_.clear();
        size_ = 0;
    }

    int size() const { return size_; }
    bool reuseIterator() const { return reuseIterator_; }

    // Calls fn(key, value) for each entry in insertion order. Entries added
    // during the walk are visited too; removed ones are skipped.
    template <class F>
    void forEach(F&& fn) {
        ++walking_;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (!slots_[i].used) continue;
            // Copies: fn may remove this entry or add ones that move the slots.
            std::int32_t key = slots_[i].key;
            T value = slots_[i].value;
            fn(key, value);
        }
        --walking_;
        compactIfSparse();
    }

    std::vector<T> values() const {
        std::vector<T> out;
        out.reserve(static_cast<std::size_t>(size_));
        for (const Slot& s : slots_)
            if (s.used) out.push_back(s.value);
        return out;
    }

    std::vector<std::int32_t> keys() const {
        std::vector<std::int32_t> out;
        out.reserve(static_cast<std::size_t>(size_));
        for (const Slot& s : slots_)
            if (s.used) out.push_back(s.key);
        return out;
    }

private:
    struct Slot {
        std::int32_t key;
        T value;
        bool used;
    };

    // Holes left by removals are squeezed out once they outnumber the entries,
    // but never under a walk, whose positions must stay put.
    void compactIfSparse() {
        if (walking_ > 0 || slots_.size() < 16 || slots_.size() < 2 * static_cast<std::size_t>(size_)) return;
        std::vector<Slot> kept;
        kept.reserve(static_cast<std::size_t>(size_));
        index_.clear();
        for (Slot& s : slots_) {
            if (!s.used) continue;
            index_[s.key].push_back(kept.size());
            kept.push_back(std::move(s));
        }
        slots_ = std::move(kept);
    }

    std::vector<Slot> slots_;
    std::unordered_map<std::int32_t, std::vector<std::size_t>> index_;
    int size_ = 0;
    int walking_ = 0;
    bool reuseIterator_ = false;
};

} // namespace rt
