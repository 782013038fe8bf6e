/*
 * Decodes integers while moving one position forward through the bytes. Each read calls need
 * first, so a failed read throws with the position unchanged. The span doesn't own its bytes, so
 * the buffer must outlive the reader.
 */
#include "com/brevant/io/BigEndianReader.h"

#include "runtime/TextError.h"

namespace com::brevant::io {

BigEndianReader::BigEndianReader(std::span<const std::uint8_t> bytes, std::string fileName)
    : bytes_(bytes), fileName_(std::move(fileName)) {}

void BigEndianReader::need(std::size_t count) const {
    if (bytesAvailable() >= count) return;
    throw rt::TextError(fileName_ + ": unexpected end of file at byte " + std::to_string(pos_) + " (wanted " +
                        std::to_string(count) + " more, " + std::to_string(bytesAvailable()) + " left)");
}

std::int32_t BigEndianReader::readInt() {
    need(4);
    // Widened to unsigned before shifting, so a high first byte is well defined: FF FF FF FE
    // becomes -2.
    std::uint32_t v = (std::uint32_t{bytes_[pos_]} << 24) | (std::uint32_t{bytes_[pos_ + 1]} << 16) |
                      (std::uint32_t{bytes_[pos_ + 2]} << 8) | std::uint32_t{bytes_[pos_ + 3]};
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

std::int16_t BigEndianReader::readShort() {
    need(2);
    std::uint16_t v = static_cast<std::uint16_t>((bytes_[pos_] << 8) | bytes_[pos_ + 1]);
    pos_ += 2;
    return static_cast<std::int16_t>(v);
}

}  // namespace com::brevant::io
