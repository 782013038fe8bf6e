/*
 * Opens a 16-bit stereo SDL output that pulls its samples from a mix function, or makes a null
 * device that holds no SDL resource. A device id of 0 marks the null device.
 */
#include "platform/media/AudioDevice.h"

#include <SDL.h>

namespace platform::media {

std::unique_ptr<AudioDevice> AudioDevice::openSdl(int rate, MixFunction mix, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<AudioDevice> dev(new AudioDevice());
    dev->mix_ = std::move(mix);
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    // SDL keeps this raw pointer; the object stays at its heap address when the unique_ptr is
    // returned.
    want.userdata = dev.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        // The destructor skips a device with id 0, so the subsystem is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->device_ = id;
    // SDL opens devices paused; callbacks start here, after mix_ and device_ are set.
    SDL_PauseAudioDevice(id, 0);
    return dev;
}

std::unique_ptr<AudioDevice> AudioDevice::openNull() { return std::unique_ptr<AudioDevice>(new AudioDevice()); }

AudioDevice::~AudioDevice() {
    if (device_ == 0) return;
    // Closing comes first, so no callback can run while mix_ is destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::callback(void* self, std::uint8_t* stream, int len) {
    auto* dev = static_cast<AudioDevice*>(self);
    // A frame is two samples of 2 bytes, so 4096 bytes are 1024 frames.
    dev->mix_(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / (2 * sizeof(std::int16_t)));
}

}  // namespace platform::media
