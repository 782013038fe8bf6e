#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace com::brevant::io {

// Reads big-endian two's-complement integers from a byte buffer. Running past
// the end is a text error that names the file, never a read out of bounds.
class BigEndianReader {
public:
    BigEndianReader(std::span<const std::uint8_t> bytes, std::string fileName);

    std::int32_t readInt();
    std::int16_t readShort();
    std::size_t position() const { return pos_; }
    std::size_t bytesAvailable() const { return bytes_.size() - pos_; }
    const std::string& fileName() const { return fileName_; }

private:
    void need(std::size_t count) const;

    std::span<const std::uint8_t> bytes_;
    std::string fileName_;
    std::size_t pos_ = 0;
};

}  // namespace com::brevant::io
