#pragma once

#include <memory>

#include "com/brevant/models/Resource.h"
#include "runtime/Trace.h"

namespace platform::media {
class Sound;
class SoundChannel;
}

namespace com::brevant::models {

// A sound effect or a piece of music. An effect is opened once and kept open
// while its atlas is loaded; music opens a new stream at every play.
class Sound : public Resource {
public:
    static void describe(rt::ClassBuilder<Sound>& c);

    using Playback = std::shared_ptr<platform::media::SoundChannel>;
    // Repeat count of a looping play: practically endless.
    static constexpr int LOOP_COUNT = 100000000;

    Sound(int ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext);

    void loadGraphics() override;
    void unloadGraphics() override;
    // channelNum is accepted for the callers and has no effect.
    virtual Playback play(int channelNum = 0, double position = 0);
    virtual Playback loop(int channelNum = 0, double position = 0);
    // Stops every engine channel that plays what this sound opened last.
    virtual void stopInstances();

    std::string path() const;

    bool streaming = false;
    bool looping = false;
    double panning = 0;
    double volume = 0;
    std::string ext = "ogg";
    std::shared_ptr<platform::media::Sound> src;

private:
    Playback start(double position, int loops, rt::SourcePlace caller);
    Playback start(double position, int loops, const char* caller);
    std::shared_ptr<platform::media::Sound> open() const;
};

}  // namespace com::brevant::models
