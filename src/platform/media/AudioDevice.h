#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform::media {

// Where mixed sound goes: the system's output through SDL (pulled by SDL's
// audio thread), or nowhere (the null device, advanced by the virtual clock).
class AudioDevice {
public:
    // Fills frames interleaved stereo int16 frames; called on the audio thread.
    using MixFunction = std::function<void(std::int16_t* out, std::size_t frames)>;

    // Null when SDL cannot give an output; error then says why.
    static std::unique_ptr<AudioDevice> openSdl(int rate, MixFunction mix, std::string& error);
    static std::unique_ptr<AudioDevice> openNull();

    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool isNull() const { return device_ == 0; }

private:
    AudioDevice() = default;
    static void callback(void* self, std::uint8_t* stream, int len);

    std::uint32_t device_ = 0;
    MixFunction mix_;
};

}  // namespace platform::media
