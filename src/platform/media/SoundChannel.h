#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/media/SoundData.h"
#include "platform/media/SoundTransform.h"
#include "platform/media/VorbisDecoder.h"

namespace platform::media {

// One playback of a Sound. The main thread reads its position, stops it and
// changes its transform; the mixer (audio thread, or the virtual clock when
// headless) advances it. "soundComplete" is dispatched on the main thread by
// Mixer::deliverCompletions, once, and never after stop(). A stream whose
// file turns out damaged (a failed read or seek) ends there, as if it had
// reached its end, with one trace naming the file.
class SoundChannel : public events::EventDispatcher {
public:
    // Plays decoded data, or a stream when data is null. startMs is clamped
    // to the sound; loops is the number of passes (0 and 1 both play once).
    SoundChannel(std::shared_ptr<const SoundData> data, std::unique_ptr<VorbisDecoder> stream, double startMs, int loops,
                 const SoundTransform& transform);
    ~SoundChannel() override;

    // Milliseconds into the sound, as of the last mixed block.
    double position() const { return positionMs_.load(std::memory_order_relaxed); }
    void stop();
    SoundTransform soundTransform() const;
    // Heard from the next mixed block on.
    void setSoundTransform(const SoundTransform& transform);
    // Neither stopped nor played to its end.
    bool isPlaying() const { return !stopped_.load() && !finished_.load(); }
    bool wasStopped() const { return stopped_.load(); }

    // Mixer side. Adds up to frames stereo frames at the output rate to acc
    // (interleaved left, right). Returns false once the playback has ended.
    bool mixInto(float* acc, std::size_t frames, int outputRate);
    // Mixer side, main thread: dispatches "soundComplete" unless stopped meanwhile.
    void deliverCompletion();

private:
    bool fetch(std::int64_t frame, float& left, float& right);
    bool fetchStream(std::int64_t frame);
    bool wrapOrFinish();

    std::shared_ptr<const SoundData> data_;
    std::unique_ptr<VorbisDecoder> stream_;
    int rate_ = 44100;
    int channels_ = 2;
    std::int64_t totalFrames_ = 0;
    std::int64_t startFrame_ = 0;
    int passesLeft_ = 1;
    double pos_ = 0;  // source frames; touched only by the mixer

    // The current stream block: frames [chunkStart_, chunkStart_ + chunkFrames_).
    std::vector<float> chunk_;
    std::int64_t chunkStart_ = 0;
    std::int64_t chunkFrames_ = 0;

    std::atomic<double> volume_;
    std::atomic<double> pan_;
    std::atomic<double> positionMs_{0};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> finished_{false};
    bool completionSent_ = false;
};

}  // namespace platform::media
