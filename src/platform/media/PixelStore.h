#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform::media {

// A bitmap's words, left unset when made. Copies are independent; a store
// made by share() holds the same words until either store is written, when
// the writer takes a copy of its own.
class PixelStore {
public:
    PixelStore() = default;
    explicit PixelStore(size_t count);
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&& other) noexcept;
    PixelStore& operator=(PixelStore&& other) noexcept;
    ~PixelStore() = default;

    PixelStore share() const;
    // The words for writing, copied first when another store holds them too.
    uint32_t* write();
    const uint32_t* data() const { return words_.get(); }
    size_t size() const { return size_; }

private:
    std::shared_ptr<uint32_t[]> words_;
    size_t size_ = 0;
};

}  // namespace platform::media
