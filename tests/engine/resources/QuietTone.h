#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include "com/brevant/models/Sound.h"
#include "platform/media/Mixer.h"
#include "platform/media/Sound.h"

// A quiet sound effect of the given length with no file behind it, for tests
// that play sounds without the game's data.
inline std::shared_ptr<com::brevant::models::Sound> quietTone(double ms, const char* name = "Beep") {
    using platform::media::Mixer;
    auto sound = std::make_shared<com::brevant::models::Sound>(900, name, false, false, 0, 1, "wav");
    platform::media::SoundData data;
    data.channels = 1;
    data.rate = Mixer::RATE;
    data.samples.assign(static_cast<std::size_t>(ms * Mixer::RATE / 1000), 0.1f);
    sound->src = platform::media::Sound::fromData(std::move(data));
    return sound;
}
