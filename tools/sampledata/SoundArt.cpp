/*
 * Synthesises the sound effects and music loops from arithmetic alone and writes each one as an
 * Ogg Vorbis file. write() asks effect() for a mono buffer per sound id, or tune() for each music
 * track, passes it through encodeOgg(), hands the bytes to the DataWriter and then lists the path.
 * The generators share one sample rate, RATE, which the encoder is told as well. Randomness comes
 * only from Noise objects seeded with the sound id or track serial, so a sound does not depend on
 * which others were made before it.
 */
#include "SoundArt.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace sampledata {

namespace {

constexpr int RATE = 22050;
constexpr double PI = 3.14159265358979323846;

// Deterministic noise: the same data on every run.
class Noise {
public:
    // The + 1 gives seed 0 a non-zero state. An xorshift state of zero would stay zero for good
    // and yield a constant instead of noise.
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Keeps the low 24 bits and maps them to -1.0 up to just under 1.0: 0 gives -1 and
        // 0x800000 gives 0.
        return (state_ & 0xFFFFFF) / double(0x800000) - 1.0;
    }

private:
    uint32_t state_;
};

using Samples = std::vector<float>;

// The length is cut to whole samples: 0.35 s is 7717.5 samples and gives 7717.
Samples silence(double seconds) { return Samples(static_cast<std::size_t>(seconds * RATE), 0.0f); }

// A one-pole low-pass run twice round the buffer, so a looped sound has no seam.
void lowPassLoop(Samples& s, double cutoff) {
    // Turns the cutoff in Hz into the share of the gap to the input that y closes per sample; 180
    // Hz gives about 0.05, and a higher cutoff follows the input more closely.
    double a = 1 - std::exp(-2 * PI * cutoff / RATE), y = 0;
    // The first pass only warms up y and leaves the samples alone. The second therefore starts
    // with the filter state that the end of the loop leaves behind, and overwrites each sample
    // once it has been read.
    for (int pass = 0; pass < 2; ++pass)
        for (float& v : s) {
            y += a * (v - y);
            if (pass == 1) v = static_cast<float>(y);
        }
}

void normalise(Samples& s, double peak) {
    // The tiny floor stops an all-zero buffer from dividing by zero; it stays silent.
    double m = 1e-9;
    for (float v : s) m = std::max(m, static_cast<double>(std::fabs(v)));
    for (float& v : s) v = static_cast<float>(v / m * peak);
}

Samples noiseLoop(uint32_t seed, double seconds, double cutoff, double clicksPerSecond, double peak) {
    Samples s = silence(seconds);
    Noise n(seed);
    for (float& v : s) v = static_cast<float>(n.next());
    lowPassLoop(s, cutoff);
    if (clicksPerSecond > 0) {
        // At least one click is counted, so the divisor is never zero: 10 clicks in a one-second
        // buffer lie 2205 samples apart.
        auto every = static_cast<std::size_t>(s.size() / std::max(1.0, std::round(clicksPerSecond * seconds)));
        for (std::size_t i = 0; i < s.size(); i += every)
            for (std::size_t k = 0; k < 300 && i + k < s.size(); ++k)
                s[i + k] += static_cast<float>(0.8 * std::exp(-k / 60.0) * std::sin(k * 0.35));
    }
    normalise(s, peak);
    return s;
}

// A percussive sound: a sine body plus low-passed noise under one exponential decay. It is not
// meant to loop, so the filter runs once, inside the sample loop, rather than through
// lowPassLoop().
Samples hit(uint32_t seed, double seconds, double pitch, double noiseCutoff, double decay, double peak) {
    Samples s = silence(seconds);
    Noise n(seed);
    double y = 0, a = 1 - std::exp(-2 * PI * noiseCutoff / RATE);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        y += a * (n.next() - y);
        double env = std::exp(-t * decay);
        // The extra phase term makes the tone start at one and a half times the pitch and settle
        // on it within a fraction of a second: 70 Hz begins at 105 Hz.
        double body = std::sin(2 * PI * pitch * t * (1 + 0.5 * std::exp(-t * 30)));
        s[i] = static_cast<float>(env * (0.7 * body + 0.8 * y));
    }
    normalise(s, peak);
    return s;
}

// Four sine partials at non-harmonic ratios, each weaker than the one before, with a little
// filtered noise. With loop set, decay is ignored and the level stays constant.
Samples metal(uint32_t seed, double seconds, double base, double decay, double peak, bool loop) {
    Samples s = silence(seconds);
    Noise n(seed);
    const double ratios[] = {1.0, 2.76, 5.4, 8.93};
    double y = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int k = 0; k < 4; ++k) {
            // Whole cycles per loop keep a looped tone seamless.
            double f = loop ? std::round(base * ratios[k] * seconds) / seconds : base * ratios[k];
            v += std::sin(2 * PI * f * t) / (k + 1);
        }
        y += 0.3 * (n.next() - y);
        double env = loop ? 0.6 : std::exp(-t * decay);
        s[i] = static_cast<float>(env * (0.5 * v + (loop ? 0.6 : 0.3) * y));
    }
    // Rounded partials already join up at the loop point, but the noise does not; the circular
    // filter smooths that join. The level changes here, so it has to run before normalise().
    if (loop) lowPassLoop(s, 3000);
    normalise(s, peak);
    return s;
}

// Equal temperament with semitone 0 at 220 Hz: 12 gives 440 Hz and -24 gives 55 Hz.
double note(int semitone) { return 220.0 * std::pow(2.0, semitone / 12.0); }

// A short looping tune: a chord progression, a bass line and drums; `beat`
// makes the drums busier for challenge runs.
Samples tune(int key, double bpm, int bars, bool beat, bool soft, uint32_t seed) {
    double beatLen = 60.0 / bpm;
    // Four beats to a bar: 8 bars at 120 bpm are 32 beats of 0.5 s, so 16 s.
    Samples s = silence(bars * 4 * beatLen);
    Noise n(seed);
    const int progression[4][3] = {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}};
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = static_cast<double>(i) / RATE;
        int b = static_cast<int>(t / beatLen);
        double inBeat = t - b * beatLen;
        // The chord changes every four beats and the row of four repeats: beat 5 is in bar 1 and
        // takes {-3, 0, 4}. Only a multiple of four bars ends on the last chord and leads back to
        // the first.
        const int* chord = progression[(b / 4) % 4];
        double v = 0;
        for (int k = 0; k < 3; ++k) {
            double f = note(key + chord[k]);
            v += 0.12 * (std::sin(2 * PI * f * t) + 0.3 * std::sin(4 * PI * f * t));
        }
        // Two octaves below the chord's first note; the envelope restarts on each beat, which
        // plucks the bass once per beat.
        double bassF = note(key + chord[0] - 24);
        v += 0.3 * std::sin(2 * PI * bassF * t) * std::exp(-inBeat * 3);
        // Arpeggio on eighths.
        int eighth = static_cast<int>(t / (beatLen / 2));
        double inEighth = t - eighth * beatLen / 2;
        double arp = note(key + chord[eighth % 3] + 12);
        v += (soft ? 0.06 : 0.1) * std::sin(2 * PI * arp * t) * std::exp(-inEighth * 8);
        if (!soft) {
            // The drum falls from about 165 Hz towards 55 Hz. It plays on even beats, or on each
            // beat when beat is set.
            double kick = (b % 2 == 0 || beat) ? std::sin(2 * PI * 55 * inBeat * (1 + 2 * std::exp(-inBeat * 40))) *
                                                     std::exp(-inBeat * 18)
                                               : 0;
            // Both the hat and the snare draw from the same Noise, the snare on odd beats only.
            // Adding, dropping or reordering a draw changes the noise in the rest of the tune.
            double hat = n.next() * std::exp(-inEighth * (beat ? 60 : 90)) * (beat ? 0.25 : 0.12);
            double snare = (b % 2 == 1) ? n.next() * std::exp(-inBeat * 25) * 0.3 : 0;
            v += 0.5 * kick + hat + snare;
        }
        s[i] = static_cast<float>(v);
    }
    // Fade the first and last few milliseconds so the loop point does not click.
    std::size_t fade = RATE / 100;
    // Works inwards from both ends over 220 samples, about 10 ms, so the first and last samples
    // become exactly zero.
    for (std::size_t i = 0; i < fade && i < s.size(); ++i) {
        float g = static_cast<float>(i) / fade;
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
    normalise(s, 0.7);
    return s;
}

// Encodes one mono buffer into a complete byte vector in memory. The serial marks the stream in
// its page headers; callers pass fixed numbers, so it does not vary between runs. A higher quality
// means larger output.
std::vector<uint8_t> encodeOgg(const Samples& samples, int serial, float quality) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, RATE, quality) != 0) throw std::runtime_error("vorbis encoder set-up failed");
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    std::vector<uint8_t> out;
    // A page only points into libogg's own buffers, so its header and body are copied out before
    // the next call on the stream.
    auto append = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    // Vorbis requires these three packets first and in this order. Flushing afterwards closes
    // their page, so that audio data begins on a fresh one.
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) append(og);

    const std::size_t chunk = 1024;
    for (std::size_t pos = 0; pos <= samples.size(); pos += chunk) {
        std::size_t n = std::min(chunk, samples.size() - std::min(pos, samples.size()));
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            // The encoder lends a buffer per channel; index 0 is the only one because the stream
            // is set up as mono. The samples count only once vorbis_analysis_wrote() is told how
            // many were filled in.
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        // One chunk may complete no block or several, so this drains whatever is ready: block to
        // packets, packets to the stream, and full pages to the output.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) append(og);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og) != 0) append(og);
    // Torn down in reverse order of set-up, since the block and DSP state refer to the info
    // structure.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

// Picks a generator and its settings from the id. Neighbouring ids form tiers of one sound, and
// the id is also the noise seed, so even equal settings give different noise. Ids that match no
// range, among the listed ones 175 and 177 to 180, end at the last line.
Samples effect(int id) {
    auto tier = [](int first, int id) { return id - first; };
    if ((id >= 129 && id <= 133) || (id >= 198 && id <= 202)) {
        // Two id ranges share one formula: id 200 is tier 2, with cutoff 180 + 180 + 250 = 610 Hz
        // and 6 clicks per second.
        int t = tier(id >= 198 ? 198 : 129, id);
        return noiseLoop(static_cast<uint32_t>(id), 1.0, 180 + 90 * t + (id >= 198 ? 250 : 0), 2 + 2 * t, 0.35 + 0.07 * t);
    }
    if (id >= 148 && id <= 150) return noiseLoop(static_cast<uint32_t>(id), 1.0, 900 + 500 * (id - 148), 0, 0.3);
    if (id >= 134 && id <= 138) return hit(static_cast<uint32_t>(id), 0.35, 70, 600 + 200 * (id - 134), 9, 0.6);
    if (id >= 166 && id <= 168) return hit(static_cast<uint32_t>(id), 0.2, 180 + 40 * (id - 166), 3000, 30, 0.7);
    if (id >= 169 && id <= 171) return hit(static_cast<uint32_t>(id), 0.25, 300 + 60 * (id - 169), 4000, 25, 0.8);
    if (id >= 163 && id <= 165) return hit(static_cast<uint32_t>(id), 0.45, 60, 1200, 10 - 2 * (id - 163), 0.75 + 0.1 * (id - 163));
    // The cutoff repeats every three ids: 139, 142 and 145 all use 1500 Hz and differ only by
    // seed.
    if (id >= 139 && id <= 147) return noiseLoop(static_cast<uint32_t>(id), 0.4, 1500 + 300 * ((id - 139) % 3), 0, 0.4);
    if ((id >= 151 && id <= 156) || (id >= 192 && id <= 197))
        return metal(static_cast<uint32_t>(id), 0.4, id >= 192 ? 520 : 300, 12, 0.7, false);
    if ((id >= 157 && id <= 159) || (id >= 189 && id <= 191))
        return metal(static_cast<uint32_t>(id), 1.0, id >= 189 ? 620 : 340, 0, 0.45, true);
    if (id >= 160 && id <= 162) return noiseLoop(static_cast<uint32_t>(id), 1.0, 700 + 200 * (id - 160), 0, 0.4);
    // Bails: a body hitting the ground and the board clattering away.
    return hit(static_cast<uint32_t>(id), 0.8, 50, 800, 5, 0.8);
}

}  // namespace

// Built on the first call and kept for the whole run, so the returned reference stays valid.
const std::vector<int>& SoundArt::soundIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (int i = 129; i <= 171; ++i) v.push_back(i);
        v.push_back(175);
        for (int i = 177; i <= 180; ++i) v.push_back(i);
        for (int i = 189; i <= 202; ++i) v.push_back(i);
        return v;
    }();
    return ids;
}

void SoundArt::write(DataWriter& out) {
    for (int id : soundIds()) {
        std::string path = "assets/sfx/sound-" + std::to_string(id) + ".ogg";
        out.bytes(path, encodeOgg(effect(id), id, 0.1f));
        out.list(path, "SOUND");
    }
    struct Track {
        const char* name;
        int key;
        double bpm;
        bool beat, soft;
    };
    const Track tracks[] = {{"intro_all", 0, 96, false, true},  {"menu", 5, 100, false, true},
                            {"music_1", 0, 120, false, false},  {"music_2", -3, 132, false, false},
                            {"beat_1", 0, 120, true, false},    {"beat_2", -3, 132, true, false}};
    // Track serials start above the highest sound id, 202, so no track shares a stream serial or a
    // noise seed with an effect.
    int serial = 1000;
    for (const auto& t : tracks) {
        std::string path = std::string("assets/data/sound/") + t.name + ".ogg";
        out.bytes(path, encodeOgg(tune(t.key, t.bpm, 8, t.beat, t.soft, static_cast<uint32_t>(serial)), serial, 0.0f));
        out.list(path, "SOUND");
        ++serial;
    }
}

}  // namespace sampledata
