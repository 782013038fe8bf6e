#pragma once

#include <initializer_list>
#include <vector>

#include "runtime/Dynamic.h"

namespace rt {

// The runtime's list: shared by reference. Reading outside it gives null;
// writing past the end grows it with nulls; a write at a negative index is
// discarded.
class Array {
public:
    Array() = default;
    explicit Array(std::vector<Dynamic> items) : items_(std::move(items)) {}
    Array(const Array&) = default;
    Array(Array&&) = default;
    Array& operator=(const Array&) = default;
    Array& operator=(Array&&) = default;
    // Lets go of nested lists without recursion (see Teardown).
    ~Array();

    static Ref<Array> make(std::initializer_list<Dynamic> items = {});
    static Ref<Array> make(std::vector<Dynamic> items);

    int length() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    Dynamic get(int index) const;
    void set(int index, Dynamic value);
    void push(Dynamic value);
    Dynamic pop(); // null when empty
    Dynamic shift(); // null when empty
    void insert(int index, Dynamic value); // clamped to 0..length
    // Removes the first element equal to value; whether one was found.
    bool remove(const Dynamic& value);
    void removeAt(int index);
    int indexOf(const Dynamic& value) const; // -1 when absent
    bool contains(const Dynamic& value) const { return indexOf(value) >= 0; }
    void clear() { items_.clear(); }
    Ref<Array> copy() const;

    std::vector<Dynamic>& items() { return items_; }
    const std::vector<Dynamic>& items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Dynamic> items_;
};

} // namespace rt
