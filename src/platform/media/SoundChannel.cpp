/*
 * Mixes one playback into a shared stereo buffer, resampling by linear interpolation. For each
 * output frame mixInto asks fetch for two neighbouring source frames, taken from the decoded
 * samples or from a sliding block that fetchStream refills; when no frame comes back, wrapOrFinish
 * starts the next pass or ends the playback. Control and mixing sides share only atomics for the
 * transform, position and end flags. The completion step runs separately and reports at most once.
 */
#include "platform/media/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "runtime/Trace.h"

namespace platform::media {

namespace {
constexpr std::int64_t kStreamBlockFrames = 4096;
}

SoundChannel::SoundChannel(std::shared_ptr<const SoundData> data, std::unique_ptr<VorbisDecoder> stream, double startMs,
                           int loops, const SoundTransform& transform)
    : data_(std::move(data)), stream_(std::move(stream)), volume_(transform.volume), pan_(transform.pan) {
    if (data_) {
        rate_ = data_->rate;
        channels_ = data_->channels;
        totalFrames_ = static_cast<std::int64_t>(data_->frames());
    } else if (stream_) {
        rate_ = stream_->rate();
        channels_ = stream_->channels();
        totalFrames_ = stream_->totalFrames();
        chunk_.resize(static_cast<std::size_t>(kStreamBlockFrames * channels_));
    }
    // Without a usable format the sound counts as empty, so the first fetch fails and the playback
    // ends.
    if (rate_ < 1 || channels_ < 1) totalFrames_ = 0;
    double start = std::isfinite(startMs) && startMs > 0 ? startMs : 0;
    // Compared as a double first: a start past the end (1e300 ms) has no int64 frame.
    double frame = start * rate_ / 1000.0;
    // 500 ms at 44100 Hz starts at frame 22050.
    startFrame_ = frame >= static_cast<double>(totalFrames_) ? totalFrames_ : static_cast<std::int64_t>(frame);
    passesLeft_ = std::max(1, loops);
    pos_ = static_cast<double>(startFrame_);
    // An empty block placed at the start frame tells fetchStream where the decoder stands, so the
    // seek below must go to the same frame.
    chunkStart_ = startFrame_;
    if (stream_ && startFrame_ > 0 && startFrame_ < totalFrames_ && !stream_->seek(startFrame_)) finished_ = true;
    positionMs_ = rate_ > 0 ? startFrame_ * 1000.0 / rate_ : 0;
}

SoundChannel::~SoundChannel() = default;

// Only raises a flag; the mixer sees it at its next mixInto call, which then adds nothing and
// returns false.
void SoundChannel::stop() { stopped_ = true; }

SoundTransform SoundChannel::soundTransform() const { return SoundTransform(volume_.load(), pan_.load()); }

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    volume_ = transform.volume;
    pan_ = transform.pan;
}

// Makes the block cover the given frame, looping because a read may return fewer frames than
// asked. False means a failed seek or a read that gave nothing.
bool SoundChannel::fetchStream(std::int64_t frame) {
    const std::int64_t ch = channels_;
    const std::int64_t cap = kStreamBlockFrames;
    for (;;) {
        if (frame >= chunkStart_ && frame < chunkStart_ + chunkFrames_) return true;
        // The decoder stands just past the block, so this is the frame the next read delivers.
        std::int64_t decoderPos = chunkStart_ + chunkFrames_;
        std::int64_t keep = 0;
        // Going back, or a full block or more ahead, needs a seek; a shorter step forward is
        // simply read through.
        if (frame < chunkStart_ || frame >= decoderPos + cap) {
            if (!stream_->seek(frame)) return false;
            chunkStart_ = frame;
        } else if (chunkFrames_ > 0) {
            // Keep the last frame so interpolation can still reach one frame back.
            std::copy_n(chunk_.begin() + (chunkFrames_ - 1) * ch, ch, chunk_.begin());
            // With frames 0 to 4095 held and 4096 wanted, frame 4095 moves to slot 0 and up to
            // 4095 new ones follow, giving 4095 to 8190. Without it, upsampling would have to seek
            // back for the frame it is still on.
            keep = 1;
            chunkStart_ = decoderPos - 1;
        } else {
            chunkStart_ = decoderPos;
        }
        std::size_t got = stream_->read(chunk_.data() + keep * ch, static_cast<std::size_t>(cap - keep));
        chunkFrames_ = keep + static_cast<std::int64_t>(got);
        if (got == 0) return false;
    }
}

// On failure left and right stay untouched, which mixInto relies on at the last frame. Mono is
// copied to both sides.
bool SoundChannel::fetch(std::int64_t frame, float& left, float& right) {
    if (frame < 0 || frame >= totalFrames_) return false;
    const float* p = nullptr;
    if (data_) {
        p = data_->samples.data() + frame * channels_;
    } else {
        if (!stream_ || !fetchStream(frame)) return false;
        p = chunk_.data() + (frame - chunkStart_) * channels_;
    }
    left = p[0];
    right = channels_ > 1 ? p[1] : p[0];
    return true;
}

bool SoundChannel::wrapOrFinish() {
    // With 3 passes the count goes 2, 1, 0: two wraps, then the end. Each wrap returns to the
    // start frame, not to 0.
    if (--passesLeft_ > 0 && startFrame_ < totalFrames_) {
        pos_ = static_cast<double>(startFrame_);
        return true;
    }
    passesLeft_ = 0;
    pos_ = static_cast<double>(totalFrames_);
    finished_ = true;
    return false;
}

bool SoundChannel::mixInto(float* acc, std::size_t frames, int outputRate) {
    if (stopped_.load() || finished_.load()) return false;
    SoundTransform t(volume_.load(), pan_.load());
    const float lg = static_cast<float>(t.leftGain());
    const float rg = static_cast<float>(t.rightGain());
    // Source frames per output frame: a 22050 Hz sound at 44100 Hz output advances by 0.5.
    const double step = static_cast<double>(rate_) / outputRate;
    // A stream that yields nothing after a wrap would otherwise spin through every pass here.
    bool producedSinceWrap = true;
    for (std::size_t k = 0; k < frames;) {
        std::int64_t i = static_cast<std::int64_t>(pos_);
        float l0 = 0, r0 = 0;
        if (!fetch(i, l0, r0)) {
            // A damaged stream ends its sound here: no further pass may reach the decoder.
            if (!producedSinceWrap || (stream_ && stream_->failed())) passesLeft_ = 1;
            if (!wrapOrFinish()) break;
            producedSinceWrap = false;
            continue;
        }
        producedSinceWrap = true;
        float l1 = l0, r1 = r0;
        // Past the last frame this fails and l1, r1 keep the current values, so the final sample
        // is held.
        fetch(i + 1, l1, r1);
        float f = static_cast<float>(pos_ - static_cast<double>(i));
        // Added, not assigned, so that several channels can sum into the same buffer.
        acc[2 * k] += (l0 + (l1 - l0) * f) * lg;
        acc[2 * k + 1] += (r0 + (r1 - r0) * f) * rg;
        pos_ += step;
        ++k;
    }
    // The last step may carry pos_ past the end; the reported position must not follow it.
    double shown = std::min(pos_, static_cast<double>(totalFrames_));
    positionMs_ = rate_ > 0 ? shown * 1000.0 / rate_ : 0;
    return !finished_.load();
}

void SoundChannel::deliverCompletion() {
    if (completionSent_) return;
    completionSent_ = true;
    // Told here, on the main thread, rather than from the mixer.
    if (stream_ && stream_->failed())
        rt::traceHere("Sound file " + stream_->path() + " is damaged; its playback was ended");
    // Checked after the trace, so damage is reported even for a stopped playback.
    if (stopped_.load()) return;
    events::Event e(events::Event::SOUND_COMPLETE);
    dispatchEvent(e);
}

}  // namespace platform::media
