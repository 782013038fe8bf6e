#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::system {

// A growable block of bytes with a read/write position and a byte order chosen
// by name. Reads past the end throw rt::TextError; writes grow the block.
class ByteArray {
public:
    // Named so because glibc defines BIG_ENDIAN and LITTLE_ENDIAN as macros.
    static constexpr const char* ENDIAN_BIG = "bigEndian";
    static constexpr const char* ENDIAN_LITTLE = "littleEndian";

    ByteArray() = default;
    explicit ByteArray(std::vector<uint8_t> bytes);
    explicit ByteArray(const std::string& bytes);

    // "bigEndian" (the default) or "littleEndian"; any other name throws.
    const char* endian() const { return bigEndian_ ? ENDIAN_BIG : ENDIAN_LITTLE; }
    void setEndian(const std::string& name);

    std::size_t position() const { return position_; }
    void setPosition(std::size_t position) { position_ = position; }
    std::size_t length() const { return bytes_.size(); }
    // Growing pads with zeros; shrinking moves the position back if needed.
    void setLength(std::size_t length);
    std::size_t bytesAvailable() const { return position_ < bytes_.size() ? bytes_.size() - position_ : 0; }
    void clear();

    int8_t readByte();
    uint8_t readUnsignedByte();
    bool readBoolean();
    int16_t readShort();
    uint16_t readUnsignedShort();
    int32_t readInt();
    uint32_t readUnsignedInt();
    float readFloat();
    double readDouble();
    // The next length bytes as text (UTF-8 kept as it is).
    std::string readUTFBytes(std::size_t length);
    // An unsigned 16-bit length, then that many bytes of text.
    std::string readUTF();
    // Copies length bytes (all available when 0) into target at offset.
    void readBytes(ByteArray& target, std::size_t offset = 0, std::size_t length = 0);

    void writeByte(int value);
    void writeBoolean(bool value);
    void writeShort(int value);
    void writeInt(int32_t value);
    void writeUnsignedInt(uint32_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeUTFBytes(const std::string& text);
    void writeUTF(const std::string& text);
    // Writes length bytes (to the end when 0) of source starting at offset.
    void writeBytes(const ByteArray& source, std::size_t offset = 0, std::size_t length = 0);
    void writeRaw(const uint8_t* data, std::size_t count);

    uint8_t operator[](std::size_t index) const { return bytes_[index]; }
    uint8_t& operator[](std::size_t index) { return bytes_[index]; }
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t>& bytes() { return bytes_; }
    // The whole block as text, whatever the position.
    std::string toString() const;

private:
    const uint8_t* take(std::size_t count);
    uint64_t readOrdered(std::size_t count);
    void writeOrdered(uint64_t value, std::size_t count);

    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
    bool bigEndian_ = true;
};

}  // namespace platform::system
