/*
 * Reads and writes typed values at one moving position in a byte vector. Multi-byte numbers pass
 * through readOrdered and writeOrdered, which apply the chosen byte order. Reads take their bytes
 * through take, which checks the bounds, and writes end in writeRaw, which grows the block. Both
 * sides share the position, so a caller that has just written must move it back before reading the
 * same bytes.
 */
#include "platform/system/ByteArray.h"

#include <bit>
#include <cstring>

#include "runtime/TextError.h"

namespace platform::system {

ByteArray::ByteArray(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

ByteArray::ByteArray(const std::string& bytes) : bytes_(bytes.begin(), bytes.end()) {}

// Affects later reads and writes only; bytes already stored are not reordered. An unknown name
// leaves the current order in place.
void ByteArray::setEndian(const std::string& name) {
    if (name == ENDIAN_BIG) {
        bigEndian_ = true;
        return;
    }
    if (name == ENDIAN_LITTLE) {
        bigEndian_ = false;
        return;
    }
    throw rt::TextError("Invalid byte order: \"" + name + "\" (expected bigEndian or littleEndian)");
}

void ByteArray::setLength(std::size_t length) {
    bytes_.resize(length, 0);
    if (position_ > length) position_ = length;
}

// The byte order survives a clear.
void ByteArray::clear() {
    bytes_.clear();
    position_ = 0;
}

// Checks before moving, so a failed read leaves the position alone. The pointer leads into bytes_
// and holds only until the block is next resized.
const uint8_t* ByteArray::take(std::size_t count) {
    if (count > bytesAvailable()) {
        throw rt::TextError("End of file was encountered: " + std::to_string(count) + " byte(s) needed at position " +
                            std::to_string(position_) + " of " + std::to_string(bytes_.size()));
    }
    const uint8_t* p = bytes_.data() + position_;
    position_ += count;
    return p;
}

// Builds the value from its most significant byte down. Bytes 12 34 (hex) give 0x1234 in
// big-endian order; in little-endian order index runs 1, 0 and gives 0x3412.
uint64_t ByteArray::readOrdered(std::size_t count) {
    const uint8_t* p = take(count);
    uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t index = bigEndian_ ? i : count - 1 - i;
        value = (value << 8) | p[index];
    }
    return value;
}

// count may be at most 8, the size of the buffer. For 0x1234 and count 2, the shifts are 8, 0 in
// big-endian order (12 34) and 0, 8 in little-endian order (34 12).
void ByteArray::writeOrdered(uint64_t value, std::size_t count) {
    uint8_t buffer[8];
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t shift = 8 * (bigEndian_ ? count - 1 - i : i);
        buffer[i] = static_cast<uint8_t>(value >> shift);
    }
    writeRaw(buffer, count);
}

int8_t ByteArray::readByte() { return static_cast<int8_t>(*take(1)); }
uint8_t ByteArray::readUnsignedByte() { return *take(1); }
bool ByteArray::readBoolean() { return *take(1) != 0; }
// Narrowing to the exact width restores the sign: bytes FF FE in big-endian order read as 0xFFFE,
// which becomes -2.
int16_t ByteArray::readShort() { return static_cast<int16_t>(readOrdered(2)); }
uint16_t ByteArray::readUnsignedShort() { return static_cast<uint16_t>(readOrdered(2)); }
int32_t ByteArray::readInt() { return static_cast<int32_t>(readOrdered(4)); }
uint32_t ByteArray::readUnsignedInt() { return static_cast<uint32_t>(readOrdered(4)); }
// The bits are reinterpreted, not converted, so a float written by writeFloat comes back bit for
// bit under the same byte order.
float ByteArray::readFloat() { return std::bit_cast<float>(static_cast<uint32_t>(readOrdered(4))); }
double ByteArray::readDouble() { return std::bit_cast<double>(readOrdered(8)); }

std::string ByteArray::readUTFBytes(std::size_t length) {
    const uint8_t* p = take(length);
    return std::string(reinterpret_cast<const char*>(p), length);
}

std::string ByteArray::readUTF() {
    std::size_t saved = position_;
    std::size_t length = readUnsignedShort();
    if (length > bytesAvailable()) position_ = saved;  // leave the position where the failed read began
    return readUTFBytes(length);
}

// The target's own position does not move. A gap before offset is filled with zeros: writing at
// offset 4 of an empty target puts four zero bytes first.
void ByteArray::readBytes(ByteArray& target, std::size_t offset, std::size_t length) {
    if (length == 0) length = bytesAvailable();
    const uint8_t* p = take(length);
    if (target.bytes_.size() < offset + length) target.bytes_.resize(offset + length, 0);
    if (length > 0) std::memmove(target.bytes_.data() + offset, p, length);
}

void ByteArray::writeRaw(const uint8_t* data, std::size_t count) {
    if (count == 0) return;
    // A position beyond the end leaves a zero-filled gap: with 2 bytes stored and position 5,
    // writing 3 bytes makes the length 8 and bytes 2 to 4 zero. Inside the block, existing bytes
    // are overwritten, not shifted.
    if (bytes_.size() < position_ + count) bytes_.resize(position_ + count, 0);
    std::memmove(bytes_.data() + position_, data, count);
    position_ += count;
}

// Only the low 8 bits are kept, so 300 is stored as 44 and -1 as 255.
void ByteArray::writeByte(int value) { writeOrdered(static_cast<uint8_t>(value), 1); }
void ByteArray::writeBoolean(bool value) { writeOrdered(value ? 1 : 0, 1); }
// Keeps the low 16 bits: 70000 is stored as 4464.
void ByteArray::writeShort(int value) { writeOrdered(static_cast<uint16_t>(value), 2); }
void ByteArray::writeInt(int32_t value) { writeOrdered(static_cast<uint32_t>(value), 4); }
void ByteArray::writeUnsignedInt(uint32_t value) { writeOrdered(value, 4); }
void ByteArray::writeFloat(float value) { writeOrdered(std::bit_cast<uint32_t>(value), 4); }
void ByteArray::writeDouble(double value) { writeOrdered(std::bit_cast<uint64_t>(value), 8); }

// Stores no length, so the reader must know the byte count from elsewhere.
void ByteArray::writeUTFBytes(const std::string& text) {
    writeRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void ByteArray::writeUTF(const std::string& text) {
    // The limit is in bytes, not characters, because the prefix has 16 bits. It is tested before
    // the prefix is written, so a refused text leaves the block unchanged.
    if (text.size() > 0xFFFF) throw rt::TextError("Text too long for writeUTF: " + std::to_string(text.size()) + " bytes");
    writeShort(static_cast<int>(text.size()));
    writeUTFBytes(text);
}

void ByteArray::writeBytes(const ByteArray& source, std::size_t offset, std::size_t length) {
    // Must come before the subtraction below, which would wrap around for an offset past the end.
    if (offset > source.bytes_.size()) throw rt::TextError("writeBytes: offset beyond the source's length");
    std::size_t available = source.bytes_.size() - offset;
    if (length == 0) length = available;
    if (length > available) throw rt::TextError("writeBytes: length beyond the source's length");
    // Growing the block in writeRaw can move its storage and leave a pointer into it dangling, so
    // a self-write goes through a copy.
    if (&source == this) {
        std::vector<uint8_t> copy(bytes_.begin() + offset, bytes_.begin() + offset + length);
        writeRaw(copy.data(), copy.size());
        return;
    }
    writeRaw(source.bytes_.data() + offset, length);
}

std::string ByteArray::toString() const { return std::string(bytes_.begin(), bytes_.end()); }

}  // namespace platform::system
