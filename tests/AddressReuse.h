#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

// A block of memory that objects are made in one after another, held by shared
// references that only destroy them: the reuse a normal allocator makes of a
// freed address at once, made certain whatever allocator the build has (the
// sanitizer's holds freed blocks back). Tests make a freed object's address
// live again as another class with it, then follow the stale link.
template <std::size_t Size = 1024>
class AddressReuse {
public:
    AddressReuse() = default;
    AddressReuse(const AddressReuse&) = delete;
    AddressReuse& operator=(const AddressReuse&) = delete;

    // The object made at the block's start; the block must be free (the last
    // object made here destroyed).
    template <class T, class... A>
    std::shared_ptr<T> make(A&&... args) {
        static_assert(sizeof(T) <= Size, "the block is too small for this class");
        return std::shared_ptr<T>(new (bytes_) T(std::forward<A>(args)...), [](T* t) { t->~T(); });
    }

    const void* address() const { return bytes_; }

private:
    alignas(std::max_align_t) unsigned char bytes_[Size];
};
