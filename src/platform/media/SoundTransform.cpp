#include "platform/media/SoundTransform.h"

#include <algorithm>

namespace platform::media {

// Panning only ever attenuates the far side, so a centred sound keeps full volume.
double SoundTransform::leftGain() const {
    double p = std::clamp(pan, -1.0, 1.0);
    return std::max(0.0, volume) * (p > 0 ? 1 - p : 1);
}

double SoundTransform::rightGain() const {
    double p = std::clamp(pan, -1.0, 1.0);
    return std::max(0.0, volume) * (p < 0 ? 1 + p : 1);
}

}  // namespace platform::media
