/*
 * Turns a WAVE file held in memory into interleaved float samples of one or two channels. The
 * parser walks the RIFF chunks in file order, keeps the format it meets, and converts the first
 * data chunk, which ends the walk. A format chunk must therefore come before the data. Every
 * rejection throws an error that begins with the name passed in.
 */
#include "platform/media/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace platform::media {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

[[noreturn]] void failWav(const std::string& name, const std::string& what) {
    throw std::runtime_error(name + ": " + what);
}

// Builds the value from little-endian bytes, whatever the host's byte order or the pointer's
// alignment: 44 AC 00 00 in hex gives 44100.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    // Bytes from one frame to the next, over all channels of the file.
    int blockAlign = 0;
};

Format parseFormat(const std::uint8_t* p, std::uint32_t size, const std::string& name) {
    // The fields read below take up the first 16 bytes; the extensible form needs 40.
    if (size < 16) failWav(name, "format chunk is too short");
    Format f;
    f.tag = u16(p);
    f.channels = u16(p + 2);
    f.rate = static_cast<int>(u32(p + 4));
    f.blockAlign = u16(p + 12);
    f.bits = u16(p + 14);
    if (f.tag == kFormatExtensible) {
        if (size < 40) failWav(name, "extensible format chunk is too short");
        // The sub-format GUID starts with the plain format tag.
        f.tag = u16(p + 24);
    }
    if (f.tag != kFormatPcm && f.tag != kFormatFloat) failWav(name, "unsupported sample format " + std::to_string(f.tag));
    if (f.channels < 1) failWav(name, "no channels");
    // A stored rate too large for int turns negative in the cast and is refused here as well.
    if (f.rate < 1 || f.rate > 384000) failWav(name, "bad sample rate " + std::to_string(f.rate));
    bool intOk = f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    bool floatOk = f.tag == kFormatFloat && (f.bits == 32 || f.bits == 64);
    if (!intOk && !floatOk) failWav(name, "unsupported sample size of " + std::to_string(f.bits) + " bits");
    // 16-bit stereo must give 4. As channels and bits are already checked, this also keeps the
    // divisor in convert above zero.
    if (f.blockAlign != f.channels * (f.bits / 8)) failWav(name, "block size does not match the sample format");
    return f;
}

float sampleAt(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        // Copied by memcpy because a sample may lie at an address not aligned for its type.
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, p, 4);
            return v;
        }
        double d;
        std::memcpy(&d, p, 8);
        return static_cast<float>(d);
    }
    switch (f.bits) {
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 gives about 0.992.
        case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
        // Dividing by 32768 maps the lowest value, -32768, to exactly -1; the highest stays just
        // below 1.
        case 16: return static_cast<std::int16_t>(u16(p)) / 32768.0f;
        case 24: {
            // Put the 24 bits at the top and shift back down to sign-extend.
            std::int32_t v = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[0]) << 8) | (static_cast<std::uint32_t>(p[1]) << 16) |
                                          (static_cast<std::uint32_t>(p[2]) << 24)) >> 8;
            return v / 8388608.0f;
        }
        // Divided as a double, since a float cannot hold every 32-bit integer; rounding happens
        // once, in the final cast.
        default: return static_cast<float>(static_cast<std::int32_t>(u32(p)) / 2147483648.0);
    }
}

SoundData convert(const std::uint8_t* data, std::uint32_t size, const Format& f) {
    SoundData out;
    out.rate = f.rate;
    out.channels = f.channels >= 2 ? 2 : 1;
    // Division drops an incomplete last frame: 10 bytes at 4 per frame give 2 frames.
    std::size_t frames = size / static_cast<std::uint32_t>(f.blockAlign);
    out.samples.resize(frames * static_cast<std::size_t>(out.channels));
    int bytes = f.bits / 8;
    for (std::size_t i = 0; i < frames; ++i) {
        // Stepping by the file's full frame size skips channels past the second: 16-bit audio with
        // six channels advances 12 bytes but reads only the first 4.
        const std::uint8_t* frame = data + i * static_cast<std::size_t>(f.blockAlign);
        for (int c = 0; c < out.channels; ++c)
            out.samples[i * static_cast<std::size_t>(out.channels) + static_cast<std::size_t>(c)] = sampleAt(frame + c * bytes, f);
    }
    return out;
}

}  // namespace

SoundData WavReader::read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) failWav(path, "cannot open the file");
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parse(bytes, path);
}

SoundData WavReader::parse(const std::vector<std::uint8_t>& bytes, const std::string& name) {
    // The RIFF tag, a size field and the WAVE tag take 12 bytes; the size field is not consulted.
    if (bytes.size() < 12) failWav(name, "too short for a WAVE file");
    const std::uint8_t* b = bytes.data();
    if (std::memcmp(b, "RIFF", 4) != 0) failWav(name, "not a RIFF file");
    if (std::memcmp(b + 8, "WAVE", 4) != 0) failWav(name, "not a WAVE file");
    bool haveFormat = false;
    Format format;
    std::size_t pos = 12;
    // A chunk header is a 4-byte tag and a 4-byte size; fewer than 8 trailing bytes are ignored.
    while (pos + 8 <= bytes.size()) {
        const std::uint8_t* chunk = b + pos;
        std::uint32_t size = u32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t left = bytes.size() - body;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        // Settled before the body is used, so the format and sample readers stay inside the
        // buffer.
        if (size > left) {
            // Writers that stream leave the data size at its maximum; anything else is a cut-off file.
            if (!isData || size != 0xFFFFFFFFu) failWav(name, "truncated chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) + "\"");
            size = static_cast<std::uint32_t>(left);
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = parseFormat(b + body, size, name);
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) failWav(name, "data chunk comes before the format chunk");
            return convert(b + body, size, format);
        }
        // Chunks are padded to an even length: a body of 5 bytes at offset 20 puts the next header
        // at 26. Unknown chunks are skipped this way too.
        pos = body + size + (size & 1u);
    }
    // Reached only when no data chunk was found; the missing format is reported first.
    if (!haveFormat) failWav(name, "no format chunk");
    failWav(name, "no data chunk");
}

}  // namespace platform::media
