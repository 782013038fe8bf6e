/*
 * Checks a growable byte buffer in which reads and writes share one position and one byte order.
 * Writing moves the position forward, so a test sets it back to 0 before it reads its own output.
 * A failed read or an unknown byte order name must throw a TextError and leave the buffer's state
 * as it was.
 */
#include <gtest/gtest.h>

#include "platform/system/ByteArray.h"
#include "runtime/TextError.h"

using platform::system::ByteArray;

namespace {

ByteArray bytesOf(std::initializer_list<uint8_t> list) { return ByteArray(std::vector<uint8_t>(list)); }

}  // namespace

TEST(ByteArrayTest, ReadsSignedValuesInEitherByteOrder) {
    struct Case {
        const char* endian;
        int32_t firstInt;
        int16_t firstShort;
    };
    // Lowest byte first, FF FE is 0xFEFF, and as a signed value 65279 - 65536 = -257. Highest byte
    // first it is 0xFFFE, or -2.
    const Case cases[] = {
        {"bigEndian", static_cast<int32_t>(0xFFFE0001), -2},
        {"littleEndian", 0x0100FEFF, -257},
    };
    for (const auto& c : cases) {
        ByteArray b = bytesOf({0xFF, 0xFE, 0x00, 0x01});
        b.setEndian(c.endian);
        EXPECT_EQ(b.readInt(), c.firstInt) << c.endian;
        b.setPosition(0);
        EXPECT_EQ(b.readShort(), c.firstShort) << c.endian;
    }
}

TEST(ByteArrayTest, DefaultsToBigEndianAndRoundTripsEveryWrite) {
    ByteArray b;
    EXPECT_STREQ(b.endian(), "bigEndian");
    b.writeInt(-123456789);
    b.writeShort(-2);
    b.writeByte(200);
    b.writeUnsignedInt(0xDEADBEEF);
    b.writeDouble(-0.1);
    b.writeFloat(1.5f);
    b.writeUTF("h\xC3\xA9");
    EXPECT_EQ(b[0], 0xF8);  // most significant byte first
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), -123456789);
    EXPECT_EQ(b.readShort(), -2);
    EXPECT_EQ(b.readUnsignedByte(), 200);
    EXPECT_EQ(b.readUnsignedInt(), 0xDEADBEEFu);
    // Exact equality is right here, since the bits are stored and not a rounded text.
    EXPECT_EQ(b.readDouble(), -0.1);
    EXPECT_EQ(b.readFloat(), 1.5f);
    EXPECT_EQ(b.readUTF(), "h\xC3\xA9");
    EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteArrayTest, ReadUTFBytesKeepsMultiByteCharacters) {
    // The count given to readUTFBytes is in bytes, and this first character takes three. The
    // literal is split because "ab" would otherwise be read as more hex digits of \xAC.
    ByteArray b(std::string("\xE2\x82\xAC" "ab"));
    EXPECT_EQ(b.readUTFBytes(3), "\xE2\x82\xAC");
    EXPECT_EQ(b.position(), 3u);
    EXPECT_EQ(b.bytesAvailable(), 2u);
}

TEST(ByteArrayTest, ReadingPastTheEndIsATextErrorAndMovesNothing) {
    ByteArray b = bytesOf({1, 2, 3});
    // Leaves two bytes: too few for readInt, but enough for the readShort below, which shows that
    // the failed read used none of them.
    b.readUnsignedByte();
    try {
        b.readInt();
        FAIL() << "expected an end-of-file error";
    } catch (const rt::TextError& e) {
        EXPECT_NE(std::string(e.what()).find("End of file"), std::string::npos);
    }
    EXPECT_EQ(b.position(), 1u);
    EXPECT_EQ(b.readShort(), 0x0203);
    EXPECT_THROW(b.readUnsignedByte(), rt::TextError);
    EXPECT_THROW(b.readUTFBytes(1), rt::TextError);
}

TEST(ByteArrayTest, PositionBeyondTheEndReadsNothing) {
    ByteArray b = bytesOf({1, 2});
    b.setPosition(10);
    // Must be 0 and not 2 - 10 wrapped round to a huge unsigned number.
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readByte(), rt::TextError);
}

TEST(ByteArrayTest, UnknownByteOrderNameIsRefused) {
    ByteArray b;
    EXPECT_THROW(b.setEndian("BIG_ENDIAN"), rt::TextError);
    EXPECT_STREQ(b.endian(), "bigEndian");
}

TEST(ByteArrayTest, ShrinkingPullsThePositionBack) {
    ByteArray b = bytesOf({1, 2, 3, 4});
    b.setPosition(4);
    b.setLength(2);
    EXPECT_EQ(b.position(), 2u);
    b.setLength(3);
    // The old value 3 must not come back when the buffer grows again.
    EXPECT_EQ(b[2], 0);
}

TEST(ByteArrayTest, WriteBytesFromItselfCopiesTheOldContent) {
    ByteArray b = bytesOf({1, 2, 3});
    b.setPosition(3);
    // Source and target are the same buffer, which grows during the write; the bytes just added
    // must not be copied in turn.
    b.writeBytes(b);
    ASSERT_EQ(b.length(), 6u);
    EXPECT_EQ(b.bytes(), (std::vector<uint8_t>{1, 2, 3, 1, 2, 3}));
}
