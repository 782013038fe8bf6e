#pragma once

namespace platform::media {

// Volume (0 silent, 1 full) and pan (-1 left, 0 centre, 1 right) of one playback.
class SoundTransform {
public:
    double volume = 1;
    double pan = 0;

    SoundTransform() = default;
    SoundTransform(double volume_, double pan_ = 0) : volume(volume_), pan(pan_) {}

    // Gains of the left and right output for these settings.
    double leftGain() const;
    double rightGain() const;
};

}  // namespace platform::media
