#pragma once

#include <memory>
#include <string>

#include "platform/media/SoundData.h"
#include "platform/media/SoundTransform.h"
#include "runtime/Object.h"

namespace platform::media {

class SoundChannel;
class VorbisDecoder;

// A sound made from a file (Ogg Vorbis or WAV, told apart by content). An
// Ogg effect has only its headers checked when loaded and is decoded whole on
// its first play (or when its length is asked): a game loads far more effects
// than its first scene plays. A body found damaged then is traced once, naming
// the file, and the sound plays silence. A WAV is read whole when loaded. A
// streaming sound (music) is decoded while it plays, each playback reading the
// file through its own decoder. Scripts hold one as an object value.
class Sound : public rt::Object {
public:
    // Throws std::runtime_error naming the file when it is missing, or corrupt
    // in its headers (or anywhere, for a WAV).
    static std::shared_ptr<Sound> load(const std::string& path, bool streaming = false);
    static std::shared_ptr<Sound> fromData(SoundData data);

    // Length in milliseconds.
    double length();
    const std::string& url() const { return path_; }
    bool isStreaming() const { return streaming_; }

    // Plays from startTime ms, loops passes in all (0 and 1 play once). Null
    // when the sound was closed, its stream cannot be opened again, or the
    // mixer has no free channel.
    std::shared_ptr<SoundChannel> play(double startTime = 0, int loops = 0,
                                       const SoundTransform& transform = SoundTransform());
    // Releases the decoded data; playbacks already running go on.
    void close();

private:
    Sound() = default;
    void setData(SoundData data);
    // Decodes an effect still waiting for its first play. A long one is
    // streamed from then on, and the stream opened here is returned.
    std::unique_ptr<VorbisDecoder> decode();

    std::string path_;
    bool streaming_ = false;
    bool closed_ = false;
    double lengthMs_ = 0;
    // An Ogg effect not decoded yet; its rate and channels, without samples.
    std::unique_ptr<SoundData> pending_;
    std::shared_ptr<const SoundData> data_;
};

}  // namespace platform::media
