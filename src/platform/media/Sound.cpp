/*
 * Loads a sound as samples in memory, as an effect still to be decoded, or as a path to stream
 * from. Playing it or asking its length first runs decode, which turns a waiting effect into
 * samples, a stream or silence. Play then gives a new channel the shared samples or a decoder of
 * its own and adds it to the mixer.
 */
#include "platform/media/Sound.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/media/Mixer.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/VorbisDecoder.h"
#include "platform/media/WavReader.h"
#include "runtime/Trace.h"

namespace platform::media {

namespace {

enum class Kind { Vorbis, Wav };

Kind sniff(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the file");
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() == 4 && std::memcmp(magic, "OggS", 4) == 0) return Kind::Vorbis;
    if (in.gcount() == 4 && std::memcmp(magic, "RIFF", 4) == 0) return Kind::Wav;
    throw std::runtime_error(path + ": neither an Ogg Vorbis nor a WAVE file");
}

// A longer effect (music loaded as one) is streamed once it is found so long:
// decoding it whole would stall its first play and hold it all in memory.
constexpr std::int64_t kWholeSecondsAtMost = 8;

// 88200 frames at 44100 Hz give 2000 ms; a rate of 0 gives 0 instead of a division by zero.
double lengthOf(std::int64_t frames, int rate) { return rate > 0 ? static_cast<double>(frames) * 1000.0 / rate : 0; }

}  // namespace

std::shared_ptr<Sound> Sound::load(const std::string& path, bool streaming) {
    std::shared_ptr<Sound> s(new Sound());
    s->path_ = path;
    Kind kind = sniff(path);
    // Only Vorbis is worth streaming; a WAV is read whole either way.
    if (streaming && kind == Kind::Vorbis) {
        // Opened only to learn the length; each play opens its own decoder.
        VorbisDecoder probe(path);
        s->streaming_ = true;
        s->lengthMs_ = lengthOf(probe.totalFrames(), probe.rate());
        return s;
    }
    if (kind == Kind::Vorbis)
        s->pending_ = std::make_unique<SoundData>(VorbisDecoder::checkHeaders(path));
    else
        s->setData(WavReader::read(path));
    return s;
}

std::shared_ptr<Sound> Sound::fromData(SoundData data) {
    std::shared_ptr<Sound> s(new Sound());
    s->setData(std::move(data));
    return s;
}

void Sound::setData(SoundData data) {
    lengthMs_ = lengthOf(static_cast<std::int64_t>(data.frames()), data.rate);
    data_ = std::make_shared<const SoundData>(std::move(data));
}

// Acts once: pending_ is emptied before the file is opened, so later calls return null at once,
// whatever the outcome here.
std::unique_ptr<VorbisDecoder> Sound::decode() {
    if (!pending_) return nullptr;
    SoundData silence = std::move(*pending_);
    pending_.reset();
    try {
        auto dec = std::make_unique<VorbisDecoder>(path_);
        // At 44100 Hz the limit is 352800 frames; exactly that many are still decoded whole.
        if (dec->totalFrames() > static_cast<std::int64_t>(dec->rate()) * kWholeSecondsAtMost) {
            streaming_ = true;
            lengthMs_ = lengthOf(dec->totalFrames(), dec->rate());
            return dec;
        }
        setData(dec->readAll());
    } catch (const std::runtime_error& e) {
        // Only the headers were checked at load; the sound stays, silent.
        rt::traceHere(std::string(e.what()) + "; the sound plays silence");
        // The header data has no samples, so the length becomes 0 and a channel ends on its first
        // mix.
        setData(std::move(silence));
    }
    return nullptr;
}

double Sound::length() {
    decode();
    return lengthMs_;
}

std::shared_ptr<SoundChannel> Sound::play(double startTime, int loops, const SoundTransform& transform) {
    if (closed_) return nullptr;
    std::unique_ptr<VorbisDecoder> stream = decode();
    // The play that decodes a long effect already holds its stream; later plays, or one after
    // length(), open a new decoder here.
    if (streaming_ && !stream) {
        try {
            stream = std::make_unique<VorbisDecoder>(path_);
        } catch (const std::runtime_error&) {
            return nullptr;  // the file went away since it was loaded
        }
    }
    auto channel = std::make_shared<SoundChannel>(data_, std::move(stream), startTime, loops, transform);
    if (!Mixer::add(channel)) return nullptr;
    return channel;
}

void Sound::close() {
    // pending_ is dropped too, so a later length() decodes nothing and returns the last known
    // value.
    closed_ = true;
    pending_.reset();
    data_.reset();
}

}  // namespace platform::media
