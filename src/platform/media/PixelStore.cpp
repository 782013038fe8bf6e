/*
 * Keeps pixel words in a reference-counted array and puts off copying a shared one until write()
 * is called.
 */
#include "platform/media/PixelStore.h"

#include <algorithm>
#include <utility>

namespace platform::media {

PixelStore::PixelStore(size_t count)
    : words_(count ? std::make_shared_for_overwrite<uint32_t[]>(count) : nullptr), size_(count) {}

PixelStore::PixelStore(const PixelStore& other) : PixelStore(other.size_) {
    std::copy(other.data(), other.data() + other.size_, words_.get());
}

PixelStore& PixelStore::operator=(const PixelStore& other) {
    // The copy is complete before it is moved in, so a failed allocation leaves this store as it
    // was.
    if (this != &other) *this = PixelStore(other);
    return *this;
}

PixelStore::PixelStore(PixelStore&& other) noexcept
    : words_(std::move(other.words_)), size_(std::exchange(other.size_, 0)) {}

PixelStore& PixelStore::operator=(PixelStore&& other) noexcept {
    if (this != &other) {
        words_ = std::move(other.words_);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

PixelStore PixelStore::share() const {
    PixelStore out;
    out.words_ = words_;
    out.size_ = size_;
    return out;
}

uint32_t* PixelStore::write() {
    // If a and b share words, a.write() copies them and leaves b sole owner, so b.write() then
    // copies nothing.
    if (words_.use_count() > 1) *this = PixelStore(static_cast<const PixelStore&>(*this));
    return words_.get();
}

}  // namespace platform::media
