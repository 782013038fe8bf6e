/*
 * Implements a growable list of Dynamic values over a vector. Indices out of range are answered
 * with null, ignored, clamped or met by growing the list, depending on the operation, so callers
 * need no bounds checks of their own.
 */
#include "runtime/Array.h"

#include <algorithm>

#include "runtime/Teardown.h"

namespace rt {

Ref<Array> Array::make(std::initializer_list<Dynamic> items) {
    return std::make_shared<Array>(std::vector<Dynamic>(items));
}

Ref<Array> Array::make(std::vector<Dynamic> items) {
    return std::make_shared<Array>(std::move(items));
}

Array::~Array() {
    Teardown teardown;
    // Taken last first: the teardown frees from its end, so the list goes in order.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) teardown.take(*it);
}

Dynamic Array::get(int index) const {
    // Tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= length()) return Dynamic();
    return items_[static_cast<std::size_t>(index)];
}

void Array::set(int index, Dynamic value) {
    if (index < 0) return;
    auto i = static_cast<std::size_t>(index);
    // Writing index 5 in a list of 2 makes its length 6, with nulls at 2 to 4.
    if (i >= items_.size()) items_.resize(i + 1);
    items_[i] = std::move(value);
}

void Array::push(Dynamic value) {
    items_.push_back(std::move(value));
}

Dynamic Array::pop() {
    if (items_.empty()) return Dynamic();
    // Moved out first, since pop_back destroys the slot.
    Dynamic v = std::move(items_.back());
    items_.pop_back();
    return v;
}

Dynamic Array::shift() {
    if (items_.empty()) return Dynamic();
    Dynamic v = std::move(items_.front());
    // Every remaining element moves down one place, so the cost grows with the length.
    items_.erase(items_.begin());
    return v;
}

void Array::insert(int index, Dynamic value) {
    // With 4 elements, index -3 inserts at the front and 99 appends.
    int at = std::clamp(index, 0, length());
    items_.insert(items_.begin() + at, std::move(value));
}

bool Array::remove(const Dynamic& value) {
    int i = indexOf(value);
    if (i < 0) return false;
    items_.erase(items_.begin() + i);
    return true;
}

void Array::removeAt(int index) {
    if (index < 0 || index >= length()) return;
    items_.erase(items_.begin() + index);
}

int Array::indexOf(const Dynamic& value) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i] == value) return static_cast<int>(i);
    return -1;
}

Ref<Array> Array::copy() const {
    // The new list has its own vector, so adding to or removing from one leaves the other's length
    // alone.
    return make(items_);
}

} // namespace rt
