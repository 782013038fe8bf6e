/*
 * Checks how sound files become float samples, using small WAV files assembled in memory or in a
 * temporary directory and one Ogg fixture. WAV inputs are built from the inside out: fmtChunk and
 * dataChunk make the chunks, riff joins them, and the bytes are parsed directly or written to disk
 * for Sound::load. Two helpers turn a thrown runtime_error into its text, so a case can look for
 * both the file name and the fault in it. The effect test also plays through the Mixer, which it
 * resets before each case and at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VorbisDecoder.h"
#include "platform/media/WavReader.h"
#include "TestTempDir.h"

using namespace platform::media;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kToneFile = std::string(WG_TEST_DIR) + "/platform/media/fixtures/tone-22050-mono.ogg";

// Low byte first, as RIFF stores its numbers: 0x1234 becomes 34 12. Bits above the lowest 16 are
// dropped.
void put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// The low half goes first, so with put16 the four bytes come out little-endian.
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Takes four characters and no terminator, so a shorter name needs padding, like the space in "fmt
// ".
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}

// An align of 0 means that the block size is worked out: 1 channel of 16 bits gives 2. Cases pass
// their own value where that sum is no use (12 bits would round down to 1, no channels would give
// 0) or where a wrong block size is the point.
Bytes fmtChunk(unsigned tag, unsigned channels, std::uint32_t rate, unsigned bits, unsigned align = 0) {
    Bytes c;
    putTag(c, "fmt ");
    // Size of the fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    put32(c, 16);
    put16(c, tag);
    put16(c, channels);
    put32(c, rate);
    if (align == 0) align = channels * bits / 8;
    put32(c, rate * align);
    put16(c, align);
    put16(c, bits);
    return c;
}

// A nonzero declared replaces the true size in the header and leaves the payload as it is, which
// makes a chunk that claims more than it holds. No pad byte is added after an odd payload, so such
// a chunk has to come last.
Bytes dataChunk(const Bytes& payload, std::uint32_t declared = 0) {
    Bytes c;
    putTag(c, "data");
    put32(c, declared ? declared : static_cast<std::uint32_t>(payload.size()));
    c.insert(c.end(), payload.begin(), payload.end());
    return c;
}

Bytes riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body;
    putTag(body, form);
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    putTag(b, "RIFF");
    // The size counts the form tag and the chunks but not the eight bytes before them, so riff({})
    // writes 4.
    put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// An empty result means that parse threw nothing. An exception of another kind isn't caught here
// and fails the test.
std::string soundErrorOf(const Bytes& bytes) {
    try {
        WavReader::parse(bytes, "sfx/test.wav");
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

class SoundTempDir {
public:
    std::string write(const std::string& name, const Bytes& bytes) const {
        std::string p = (dir_ / name).string();
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, before the caller opens the path.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p;
    }

private:
    TestTempDir dir_{"sound-test"};
};

// The same idea as soundErrorOf, but going through a file on disk; empty means that the load
// succeeded.
std::string loadError(const std::string& path, bool streaming) {
    try {
        Sound::load(path, streaming);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(WavReaderTest, MalformedFilesNameTheFileAndTheFault) {
    Bytes pcm16 = {0, 0, 0, 0};
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // The header claims 400 bytes where 4 follow.
    Bytes truncated = riff({fmtChunk(1, 1, 44100, 16), dataChunk(pcm16, 400)});
    // Where an input lacks more than one thing, the message shows which check comes first:
    // riff({}) has neither format nor data, and the format is reported. The bad block size is 3
    // where 2 channels of 16 bits need 4.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"not RIFF", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF file"},
        {"not WAVE", riff({}, "AVI "), "not a WAVE file"},
        {"no format", riff({}), "no format chunk"},
        {"no data", riff({fmtChunk(1, 1, 44100, 16)}), "no data chunk"},
        {"data first", riff({dataChunk(pcm16), fmtChunk(1, 1, 44100, 16)}), "before the format chunk"},
        {"compressed", riff({fmtChunk(2, 1, 44100, 16), dataChunk(pcm16)}), "unsupported sample format"},
        {"12 bits", riff({fmtChunk(1, 1, 44100, 12, 2), dataChunk(pcm16)}), "unsupported sample size"},
        {"no channels", riff({fmtChunk(1, 0, 44100, 16, 2), dataChunk(pcm16)}), "no channels"},
        {"zero rate", riff({fmtChunk(1, 1, 0, 16), dataChunk(pcm16)}), "bad sample rate"},
        {"bad block size", riff({fmtChunk(1, 2, 44100, 16, 3), dataChunk(pcm16)}), "block size"},
        {"cut-off data", truncated, "truncated chunk \"data\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // If parse throws nothing, err is empty and the search for the file name already fails.
        std::string err = soundErrorOf(c.bytes);
        EXPECT_NE(err.find("sfx/test.wav"), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

TEST(WavReaderTest, DecodesEachSampleFormatToFloat) {
    struct Case {
        const char* what;
        unsigned tag;
        unsigned bits;
        Bytes payload;
        std::vector<float> expected;
    };
    float half = 0.5f;
    Bytes f32(4);
    // Copies the float in the machine's own byte order, which matches the file's order on a
    // little-endian machine.
    std::memcpy(f32.data(), &half, 4);
    // Values are divided by a power of two, so the lowest code gives exactly -1 and the highest
    // stays just below 1: 255 becomes (255 - 128) / 128, and 00 80 becomes -32768 / 32768. In 24
    // bits FF FF FF is -1 / 8388608, which comes out right only if the sign is extended.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, {0, 128, 255}, {-1.0f, 0.0f, 127.0f / 128}},
        {"16-bit", 1, 16, {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40}, {-1.0f, 32767.0f / 32768, 0.5f}},
        {"24-bit", 1, 24, {0x00, 0x00, 0x80, 0xFF, 0xFF, 0xFF}, {-1.0f, -1.0f / 8388608}},
        {"32-bit float", 3, 32, f32, {0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoundData d = WavReader::parse(riff({fmtChunk(c.tag, 1, 8000, c.bits), dataChunk(c.payload)}), "x.wav");
        EXPECT_EQ(d.rate, 8000);
        EXPECT_EQ(d.channels, 1);
        ASSERT_EQ(d.samples.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(d.samples[i], c.expected[i]);
    }
}

TEST(WavReaderTest, KeepsTheFirstTwoOfManyChannelsAndSkipsOddSizedChunks) {
    Bytes odd;
    putTag(odd, "LIST");
    // The size leaves out the pad byte. A reader that trusted it alone would look for the next
    // chunk one byte early and miss "data".
    put32(odd, 3);
    odd.insert(odd.end(), {1, 2, 3, 0});  // one pad byte after an odd-sized chunk
    // One frame of three 16-bit channels; the third value must not appear in the result.
    Bytes frame = {0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F};  // 0.5, -0.5, ~1
    SoundData d = WavReader::parse(riff({fmtChunk(1, 3, 44100, 16), odd, dataChunk(frame)}), "x.wav");
    EXPECT_EQ(d.channels, 2);
    ASSERT_EQ(d.samples.size(), 2u);
    EXPECT_FLOAT_EQ(d.samples[0], 0.5f);
    EXPECT_FLOAT_EQ(d.samples[1], -0.5f);
}

TEST(VorbisDecoderTest, DecodesTheWholeFixture) {
    SoundData d = VorbisDecoder::decodeAll(kToneFile);
    EXPECT_EQ(d.rate, 22050);
    EXPECT_EQ(d.channels, 1);
    // 4410 frames at 22050 Hz last 0.2 s, the 200 ms that the length test expects.
    EXPECT_EQ(d.frames(), 4410u);
    float peak = 0;
    for (float s : d.samples) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.5f, 0.1f);  // a lossy 0.5 sine
}

TEST(SoundLoadTest, LengthInMillisecondsForWholeAndStreamingSounds) {
    EXPECT_NEAR(Sound::load(kToneFile)->length(), 200.0, 1e-9);
    auto stream = Sound::load(kToneFile, true);
    EXPECT_TRUE(stream->isStreaming());
    EXPECT_NEAR(stream->length(), 200.0, 1e-9);

    SoundTempDir dir;
    Bytes pcm(8000 * 2, 0);  // one second of 8 kHz 16-bit mono
    std::string wav = dir.write("one.wav", riff({fmtChunk(1, 1, 8000, 16), dataChunk(pcm)}));
    auto s = Sound::load(wav, true);  // WAV never streams
    EXPECT_FALSE(s->isStreaming());
    EXPECT_NEAR(s->length(), 1000.0, 1e-9);
}

// An effect is decoded on its first play; one found long (here the sample
// data's intro music) is streamed from then on instead, with the same length
// as when loaded to stream.
TEST(SoundLoadTest, AnEffectIsDecodedOnFirstPlayAndALongOneStreamed) {
    const std::string music = std::string(WG_BINARY_DIR) + "/sample/assets/data/sound/intro_all.ogg";
    ASSERT_TRUE(fs::exists(music)) << music;
    struct Case {
        std::string path;
        bool streamed;
    };
    for (const Case& c : {Case{kToneFile, false}, Case{music, true}}) {
        SCOPED_TRACE(c.path);
        Mixer::reset();
        auto effect = Sound::load(c.path);
        EXPECT_FALSE(effect->isStreaming());
        // The second play starts after the choice between decoding and streaming was made, and
        // must keep to it while still giving a channel that sounds.
        for (int play = 0; play < 2; ++play) {
            auto channel = effect->play(0, 2);
            ASSERT_TRUE(channel);
            EXPECT_EQ(effect->isStreaming(), c.streamed);
            // Two floats for each of the 1024 frames asked for.
            std::vector<float> acc(2 * 1024, 0.0f);
            EXPECT_TRUE(channel->mixInto(acc.data(), 1024, 44100));
            EXPECT_GT(channel->position(), 0.0);
        }
        EXPECT_NEAR(effect->length(), Sound::load(c.path, true)->length(), 1e-9);
    }
    Mixer::reset();
}

TEST(SoundLoadTest, MissingOrCorruptFilesThrowNamingTheFile) {
    SoundTempDir dir;
    std::ifstream in(kToneFile, std::ios::binary);
    Bytes tone((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The opening bytes still mark the file as Ogg, but nearly all of the stream is gone. The
    // fixture must hold at least 60 bytes for this range to be valid.
    Bytes headOnly(tone.begin(), tone.begin() + 60);
    Bytes garbledOgg = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* what;
        std::string path;
        const char* message;
    };
    // An empty message is found in every string, so for the two damaged Ogg files only the path is
    // checked. The missing file borrows the path of a written one and adds a suffix that no file
    // has.
    const Case cases[] = {
        {"missing", dir.write("placeholder", {}) + ".absent", "cannot open"},
        {"text", dir.write("notes.ogg", Bytes{'h', 'e', 'l', 'l', 'o'}), "neither an Ogg Vorbis nor a WAVE file"},
        {"cut-off ogg", dir.write("cut.ogg", headOnly), ""},
        {"garbled ogg", dir.write("garbled.ogg", garbledOgg), ""},
        {"empty wav", dir.write("empty.wav", Bytes{'R', 'I', 'F', 'F'}), "too short"},
    };
    for (const auto& c : cases) {
        for (bool streaming : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (streaming ? " streaming" : ""));
            std::string err = loadError(c.path, streaming);
            EXPECT_NE(err.find(c.path), std::string::npos) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
    }
}

TEST(WavReaderTest, DataSizeLeftUnsetByAStreamingWriterReadsToTheEnd) {
    Bytes pcm = {0x00, 0x40, 0x00, 0xC0};
    // The size is larger than the file, as in the cut-off case, but this value is taken to mean
    // unknown and not truncated. The 4 bytes present give two samples, the second being 00 C0, or
    // -16384 / 32768.
    SoundData d = WavReader::parse(riff({fmtChunk(1, 1, 44100, 16), dataChunk(pcm, 0xFFFFFFFFu)}), "x.wav");
    ASSERT_EQ(d.samples.size(), 2u);
    EXPECT_FLOAT_EQ(d.samples[1], -0.5f);
}
