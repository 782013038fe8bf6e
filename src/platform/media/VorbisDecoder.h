#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/SoundData.h"

namespace platform::media {

// One open Ogg Vorbis stream. Opening throws std::runtime_error naming the
// file; once open, read errors end the stream instead of throwing, because
// streams are read from the audio thread.
class VorbisDecoder {
public:
    explicit VorbisDecoder(const std::string& path);
    ~VorbisDecoder();
    VorbisDecoder(const VorbisDecoder&) = delete;
    VorbisDecoder& operator=(const VorbisDecoder&) = delete;

    int rate() const { return rate_; }
    // 1 or 2: channels beyond the first two are dropped.
    int channels() const { return channels_; }
    std::int64_t totalFrames() const { return totalFrames_; }
    const std::string& path() const { return path_; }
    // Set when a read or a seek stopped on damaged data; from then on the
    // stream is ended and the library is not called again.
    bool failed() const { return failed_; }

    // Reads up to maxFrames interleaved frames into out; 0 means the end.
    std::size_t read(float* out, std::size_t maxFrames);
    // Moves to a frame; false when the stream cannot seek there.
    bool seek(std::int64_t frame);

    // Decodes a whole file; a damaged or overlong stream throws, naming the file.
    static SoundData decodeAll(const std::string& path);
    // The same, from the current position of this stream.
    SoundData readAll();
    // Reads only the identification, comment and setup headers: the rate and
    // channels of the stream, with no samples. Throws like opening does.
    static SoundData checkHeaders(const std::string& path);

private:
    struct File;
    std::unique_ptr<File> file_;
    std::string path_;
    int rate_ = 0;
    int channels_ = 0;
    std::int64_t totalFrames_ = 0;
    bool failed_ = false;
};

}  // namespace platform::media
