#include "platform/media/VorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform::media {

struct VorbisDecoder::File {
    OggVorbis_File vf{};
    bool open = false;
    ~File() {
        if (open) ov_clear(&vf);
    }
};

namespace {

// Holes in a row before a read gives up on the stream.
constexpr int kMaxHolesPerRead = 64;
// An effect decoded whole may hold this many frames (256 MB of stereo samples).
constexpr std::int64_t kMaxWholeFrames = std::int64_t(1) << 25;

[[noreturn]] void vorbisFail(const std::string& path, const std::string& what) {
    throw std::runtime_error(path + ": " + what);
}

std::string openError(int code) {
    switch (code) {
        case OV_EREAD: return "cannot read the file";
        case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis header";
        case OV_EFAULT: return "decoder fault";
        default: return "cannot open as Ogg Vorbis (error " + std::to_string(code) + ")";
    }
}

// Opens path into vf: in full, or only as far as the three headers (no decoding
// tables built, the file not searched for its end). Throws naming the file.
void openVorbisFile(const std::string& path, OggVorbis_File& vf, bool headersOnly) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) vorbisFail(path, std::strerror(errno));
    // On success vf owns f and closes it in ov_clear.
    int rc = headersOnly ? ov_test_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT)
                         : ov_open_callbacks(f, &vf, nullptr, 0, OV_CALLBACKS_DEFAULT);
    if (rc < 0) {
        std::fclose(f);
        vorbisFail(path, openError(rc));
    }
}

vorbis_info& vorbisInfoOf(const std::string& path, OggVorbis_File& vf) {
    vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate < 1) vorbisFail(path, "stream has no channels or no rate");
    return *info;
}

}  // namespace

VorbisDecoder::VorbisDecoder(const std::string& path) : file_(std::make_unique<File>()), path_(path) {
    openVorbisFile(path, file_->vf, false);
    file_->open = true;
    const vorbis_info& info = vorbisInfoOf(path, file_->vf);
    rate_ = static_cast<int>(info.rate);
    channels_ = std::min(info.channels, 2);
    ogg_int64_t total = ov_pcm_total(&file_->vf, -1);
    totalFrames_ = total < 0 ? 0 : total;
}

SoundData VorbisDecoder::checkHeaders(const std::string& path) {
    File file;
    openVorbisFile(path, file.vf, true);
    file.open = true;
    const vorbis_info& info = vorbisInfoOf(path, file.vf);
    SoundData format;
    format.rate = static_cast<int>(info.rate);
    format.channels = std::min(info.channels, 2);
    return format;
}

VorbisDecoder::~VorbisDecoder() = default;

std::size_t VorbisDecoder::read(float* out, std::size_t maxFrames) {
    std::size_t done = 0;
    int holes = 0;
    while (done < maxFrames && !failed_) {
        float** pcm = nullptr;
        int section = 0;
        int want = static_cast<int>(std::min<std::size_t>(maxFrames - done, 4096));
        long got = ov_read_float(&file_->vf, &pcm, want, &section);
        // A gap in the stream: decoding goes on after it, unless the file is nothing but gaps.
        if (got == OV_HOLE && ++holes <= kMaxHolesPerRead) continue;
        if (got < 0) {
            failed_ = true;
            break;
        }
        if (got == 0) break;
        holes = 0;
        vorbis_info* info = ov_info(&file_->vf, section);
        int srcChannels = info ? info->channels : channels_;
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < channels_; ++c) {
                int from = std::min(c, srcChannels - 1);
                out[(done + static_cast<std::size_t>(i)) * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = pcm[from][i];
            }
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// A failed seek leaves the decoder's state half-moved: reading on from there
// has crashed inside the library, so the stream stays ended for good.
bool VorbisDecoder::seek(std::int64_t frame) {
    if (failed_) return false;
    if (ov_pcm_seek(&file_->vf, std::max<std::int64_t>(0, frame)) == 0) return true;
    failed_ = true;
    return false;
}

SoundData VorbisDecoder::decodeAll(const std::string& path) {
    VorbisDecoder dec(path);
    return dec.readAll();
}

SoundData VorbisDecoder::readAll() {
    SoundData data;
    data.rate = rate_;
    data.channels = channels_;
    std::size_t ch = static_cast<std::size_t>(data.channels);
    // The length in the header is only a claim; the limit is what holds.
    data.samples.reserve(static_cast<std::size_t>(std::min<std::int64_t>(totalFrames_, kMaxWholeFrames)) * ch);
    std::vector<float> block(4096 * ch);
    for (;;) {
        std::size_t got = read(block.data(), 4096);
        if (got == 0) break;
        if (data.frames() + got > static_cast<std::size_t>(kMaxWholeFrames))
            vorbisFail(path_, "too long to be decoded whole (over " + std::to_string(kMaxWholeFrames / 44100 / 60) +
                            " minutes at 44100 Hz); load it as streamed music");
        data.samples.insert(data.samples.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got * ch));
    }
    if (failed_) vorbisFail(path_, "damaged Vorbis data");
    return data;
}

}  // namespace platform::media
