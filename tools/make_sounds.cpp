// Synthesises the game's sounds into content/sounds/: footsteps on four surfaces and the walk and
// run loops made of them, gunshots, bullet hits, pickups, an animal's death, the button click, the
// parachute's opening and its wind, all as mono WAV; and the menu music, a short stereo loop, as
// Ogg Vorbis. Everything comes from noise, envelopes, filters and tones with a fixed seed, so the
// files are the same from run to run. Each sound is scaled to its peak level; the tool prints
// every file with its length and peak.
//
//   pounce-make-sounds SOUNDS_DIR
//   pounce-make-sounds --seeds FOLDER    tiny files of each format, the audio fuzzer's seeds
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/media/AudioDecoder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 22050;  // effects: plenty for short noises, half the bytes
constexpr int kMusicRate = 44100;
constexpr double kPi = std::numbers::pi;
constexpr double kEffectPeak = 0.89;  // -1 dBFS
constexpr double kMusicPeak = 0.7;    // headroom for the encoder's overshoot

using Signal = std::vector<double>;

int Samples(double seconds, int rate = kRate) {
    return static_cast<int>(std::lround(seconds * rate));
}

// [SECTION] Building blocks

// xorshift: the same noise on every machine.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

  private:
    uint32_t state_;
};

Signal WhiteNoise(double seconds, uint32_t seed) {
    Noise noise(seed);
    Signal out(static_cast<size_t>(Samples(seconds)));
    for (double& s : out)
        s = noise.Next();
    return out;
}

Signal LowPass(const Signal& in, double cutoff, int rate = kRate) {
    const double a = 1.0 - std::exp(-2.0 * kPi * cutoff / rate);
    Signal out(in.size());
    double y = 0.0;
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = y += a * (in[i] - y);
    return out;
}

Signal HighPass(const Signal& in, double cutoff, int rate = kRate) {
    const Signal low = LowPass(in, cutoff, rate);
    Signal out(in.size());
    for (size_t i = 0; i < in.size(); ++i)
        out[i] = in[i] - low[i];
    return out;
}

// A resonant band around `centre` (RBJ's constant-peak band-pass), its centre moving with time
// when `centreAt` is given.
Signal BandPass(const Signal& in, double q, const std::function<double(double)>& centreAt, int rate = kRate) {
    Signal out(in.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        const double w = 2.0 * kPi * centreAt(static_cast<double>(i) / rate) / rate;
        const double alpha = std::sin(w) / (2.0 * q);
        const double a0 = 1.0 + alpha;
        const double y = (alpha * in[i] - alpha * x2 + 2.0 * std::cos(w) * y1 - (1.0 - alpha) * y2) / a0;
        x2 = x1;
        x1 = in[i];
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    return out;
}

// Rises linearly over `attack` seconds, then falls exponentially with time constant `decay`.
Signal Envelope(const Signal& in, double attack, double decay, int rate = kRate) {
    Signal out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double gain = t < attack ? t / attack : std::exp(-(t - attack) / decay);
        out[i] = in[i] * gain;
    }
    return out;
}

// A sine whose frequency glides from `from` to `to` exponentially over its length.
Signal Tone(double seconds, double from, double to, int rate = kRate) {
    Signal out(static_cast<size_t>(Samples(seconds, rate)));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(out.size());
        phase += 2.0 * kPi * from * std::pow(to / from, t) / rate;
        out[i] = std::sin(phase);
    }
    return out;
}

Signal Mix(std::initializer_list<std::pair<double, Signal>> parts) {
    size_t length = 0;
    for (const auto& [gain, part] : parts)
        length = std::max(length, part.size());
    Signal out(length, 0.0);
    for (const auto& [gain, part] : parts) {
        for (size_t i = 0; i < part.size(); ++i)
            out[i] += gain * part[i];
    }
    return out;
}

// Places `sound` into `into` from `at` seconds, wrapping around its end so a loop stays seamless.
void AddAt(Signal& into, const Signal& sound, double at, double gain = 1.0) {
    const size_t start = static_cast<size_t>(Samples(at));
    for (size_t i = 0; i < sound.size(); ++i)
        into[(start + i) % into.size()] += gain * sound[i];
}

// A loop of `seconds` from a longer signal: its tail is faded into its head.
Signal Seamless(const Signal& longer, double seconds, double fade) {
    const size_t length = static_cast<size_t>(Samples(seconds));
    const size_t fadeLength = static_cast<size_t>(Samples(fade));
    Signal out(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(length));
    for (size_t i = 0; i < fadeLength; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(fadeLength);
        out[i] = out[i] * t + longer[length + i] * (1.0 - t);
    }
    return out;
}

// The last milliseconds fade out, so a sound never ends on a click.
void FadeTail(Signal& signal, double seconds = 0.01) {
    const size_t fade = std::min(signal.size(), static_cast<size_t>(Samples(seconds)));
    for (size_t i = 0; i < fade; ++i)
        signal[signal.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(fade);
}

double PeakOf(const Signal& signal) {
    double peak = 0.0;
    for (const double s : signal)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<int16_t> ToPcm(const Signal& signal, double peak) {
    const double scale = peak / std::max(PeakOf(signal), 1e-9);
    std::vector<int16_t> pcm(signal.size());
    for (size_t i = 0; i < signal.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(signal[i] * scale, -1.0, 1.0) * 32767.0));
    return pcm;
}

// [SECTION] The sounds

Signal Footstep(const std::string& surface, uint32_t seed) {
    if (surface == "grass") {  // a soft swish of blades
        return Envelope(BandPass(WhiteNoise(0.22, seed), 0.8, [](double) { return 3500.0; }), 0.02, 0.05);
    }
    if (surface == "dirt") {  // a dull crunch of grit
        const Signal grit = Envelope(LowPass(WhiteNoise(0.2, seed), 1400.0), 0.004, 0.04);
        return Mix({{1.0, grit}, {0.5, Envelope(Tone(0.2, 110.0, 70.0), 0.003, 0.03)}});
    }
    if (surface == "wood") {  // a knock with the board's hollow ring
        const Signal knock = Envelope(LowPass(WhiteNoise(0.25, seed), 2500.0), 0.001, 0.012);
        return Mix({{0.7, knock},
                    {0.6, Envelope(Tone(0.25, 190.0, 170.0), 0.002, 0.06)},
                    {0.3, Envelope(Tone(0.25, 410.0, 395.0), 0.002, 0.035)}});
    }
    // stone and metal: a hard tick and a bright, quickly damped ring
    const Signal tick = Envelope(HighPass(WhiteNoise(0.25, seed), 2000.0), 0.0005, 0.008);
    return Mix({{0.8, tick},
                {0.25, Envelope(Tone(0.25, 2350.0, 2330.0), 0.001, 0.05)},
                {0.2, Envelope(Tone(0.25, 3710.0, 3700.0), 0.001, 0.035)}});
}

// Paw steps on soft ground, two to a loop, the second a little weaker.
Signal Steps(double loopSeconds, double stepDecay, uint32_t seed) {
    Signal out(static_cast<size_t>(Samples(loopSeconds)), 0.0);
    for (int step = 0; step < 2; ++step) {
        const Signal thud = Envelope(LowPass(WhiteNoise(0.18, seed + step), 900.0), 0.01, stepDecay);
        const Signal body = Envelope(Tone(0.18, 90.0, 60.0), 0.008, stepDecay);
        AddAt(out, Mix({{1.0, thud}, {0.6, body}}), 0.05 + step * loopSeconds / 2.0, step == 0 ? 1.0 : 0.85);
    }
    return out;
}

Signal Gunshot(double seconds, double crackCutoff, double tail, double thumpFrom, uint32_t seed) {
    const Signal crack = Envelope(LowPass(WhiteNoise(seconds, seed), crackCutoff), 0.0008, 0.025);
    const Signal blast = Envelope(LowPass(WhiteNoise(seconds, seed + 1), 900.0), 0.002, tail);
    const Signal thump = Envelope(Tone(seconds, thumpFrom, 40.0), 0.001, 0.06);
    return Mix({{1.0, crack}, {0.8, blast}, {0.9, thump}});
}

Signal HitFlesh() {
    const Signal slap = Envelope(LowPass(WhiteNoise(0.25, 31), 700.0), 0.002, 0.03);
    return Mix({{1.0, slap}, {0.8, Envelope(Tone(0.25, 140.0, 55.0), 0.002, 0.05)}});
}

Signal HitGround() {
    const Signal impact =
        Envelope(BandPass(WhiteNoise(0.35, 37), 0.7, [](double) { return 1800.0; }), 0.001, 0.02);
    const Signal debris = Envelope(HighPass(WhiteNoise(0.35, 41), 3000.0), 0.03, 0.06);
    return Mix({{1.0, impact}, {0.35, debris}});
}

// Notes of a bell-like tone, each `step` seconds after the one before.
Signal Chime(const std::vector<double>& notes, double step, double decay, double seconds) {
    Signal out(static_cast<size_t>(Samples(seconds)), 0.0);
    for (size_t n = 0; n < notes.size(); ++n) {
        const Signal note =
            Mix({{1.0, Tone(seconds, notes[n], notes[n])}, {0.3, Tone(seconds, notes[n] * 2, notes[n] * 2)}});
        Signal shaped = Envelope(note, 0.003, decay);
        const size_t start = static_cast<size_t>(Samples(step * static_cast<double>(n)));
        for (size_t i = 0; start + i < out.size(); ++i)
            out[start + i] += shaped[i];
    }
    return out;
}

// A big cat's last groan: a buzzing voice falling in pitch, with breath.
Signal DeathAnimal() {
    const double seconds = 1.3;
    Signal voice(static_cast<size_t>(Samples(seconds)));
    double phase = 0.0;
    for (size_t i = 0; i < voice.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double pitch =
            210.0 * std::pow(75.0 / 210.0, t / seconds) * (1.0 + 0.03 * std::sin(2 * kPi * 7 * t));
        phase += pitch / kRate;
        voice[i] = 2.0 * (phase - std::floor(phase)) - 1.0;  // a sawtooth: rough, like a throat
    }
    const Signal throat = BandPass(voice, 1.5, [seconds](double t) { return 900.0 - 500.0 * t / seconds; });
    const Signal breath = LowPass(WhiteNoise(seconds, 53), 1200.0);
    Signal out = Mix({{1.0, throat}, {0.25, breath}});
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        out[i] *= std::min(t / 0.08, 1.0) * std::exp(-t / 0.55);
    }
    return out;
}

Signal ButtonClick() {
    return Mix({{1.0, Envelope(Tone(0.06, 1800.0, 1200.0), 0.0005, 0.008)},
                {0.3, Envelope(HighPass(WhiteNoise(0.06, 61), 4000.0), 0.0003, 0.004)}});
}

// Cloth rushing out, then the canopy catching the air with a snap.
Signal ParachuteOpen() {
    const double seconds = 1.1;
    Signal rush = BandPass(WhiteNoise(seconds, 71), 1.2,
                           [](double t) { return 400.0 + 2200.0 * std::min(t / 0.55, 1.0); });
    for (size_t i = 0; i < rush.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        rush[i] *= t < 0.55 ? t / 0.55 : std::exp(-(t - 0.55) / 0.12);
    }
    Signal snap = Envelope(LowPass(WhiteNoise(0.4, 73), 1500.0), 0.002, 0.05);
    Signal out = Mix({{0.8, rush}});
    AddAt(out, Mix({{1.0, snap}, {0.7, Envelope(Tone(0.4, 120.0, 60.0), 0.002, 0.08)}}), 0.55);
    return out;
}

// Wind through the lines while falling: noise in a slowly swaying band.
Signal Wind(double seconds) {
    const double sway = 1.0 / seconds;  // whole sways per loop keep the band seamless
    const Signal longer = BandPass(WhiteNoise(seconds + 0.3, 79), 0.9,
                                   [sway](double t) { return 700.0 + 350.0 * std::sin(2 * kPi * sway * t); });
    Signal loud = longer;
    for (size_t i = 0; i < loud.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        loud[i] *= 0.75 + 0.25 * std::sin(2 * kPi * 2 * sway * t + 1.0);
    }
    return Seamless(loud, seconds, 0.3);
}

// [SECTION] Menu music

double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A soft electric-piano tone: a sine with a little of its octave, fading while held.
void AddNote(Signal& left, Signal& right, double at, double length, double frequency, double gain,
             double pan) {
    const size_t start = static_cast<size_t>(Samples(at, kMusicRate));
    const size_t count = static_cast<size_t>(Samples(length, kMusicRate));
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kMusicRate;
        const double release = std::min(1.0, static_cast<double>(count - i) / (0.05 * kMusicRate));
        const double envelope = std::min(t / 0.01, 1.0) * std::exp(-t / (length * 0.6)) * release;
        const double s =
            (std::sin(2 * kPi * frequency * t) + 0.25 * std::sin(4 * kPi * frequency * t)) * envelope * gain;
        const size_t at_ = (start + i) % left.size();  // the loop's last notes ring into its start
        left[at_] += s * (1.0 - pan);
        right[at_] += s * pan;
    }
}

// Four bars of I-vi-IV-V in C at 96 beats a minute, twice: pads, a bass and a gentle melody.
std::vector<int16_t> MenuMusic() {
    const double beat = 60.0 / 96.0;
    const int bars = 8;
    const double seconds = bars * 4 * beat;
    Signal left(static_cast<size_t>(Samples(seconds, kMusicRate)), 0.0);
    Signal right = left;
    // Semitones from A4: C major, A minor, F major, G major.
    const std::vector<std::vector<int>> chords = {
        {-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    const std::vector<int> bass = {-33, -36, -40, -38};
    const std::vector<std::vector<int>> melody = {{3, 7, 10, 7}, {3, 0, 3, 7},   {0, 3, 8, 7},
                                                  {5, 2, -2, 2}, {3, 7, 10, 12}, {15, 12, 10, 7},
                                                  {8, 7, 3, 0},  {2, -2, -5, -2}};
    for (int bar = 0; bar < bars; ++bar) {
        const double start = bar * 4 * beat;
        for (const int note : chords[bar % 4]) {
            AddNote(left, right, start, 4 * beat, Note(note), 0.18, 0.35);
            AddNote(left, right, start + 2 * beat, 2 * beat, Note(note), 0.10, 0.6);
        }
        AddNote(left, right, start, 2 * beat, Note(bass[bar % 4]), 0.45, 0.5);
        AddNote(left, right, start + 2 * beat, 2 * beat, Note(bass[bar % 4] + 7), 0.35, 0.5);
        for (int step = 0; step < 4; ++step)
            AddNote(left, right, start + step * beat, beat * 0.9, Note(melody[bar][step]), 0.22, 0.65);
    }
    Signal interleaved(left.size() * 2);
    for (size_t i = 0; i < left.size(); ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
    return ToPcm(interleaved, kMusicPeak);
}

// [SECTION] Files

// Ogg Vorbis at a modest quality; the serial number is fixed so the file is the same every run.
std::string EncodeOgg(const std::vector<int16_t>& interleaved, int channels, int rate) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.3f) != 0) return {};
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "pounce-make-sounds");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x506f756e);
    std::string out;
    ogg_page page;
    const auto writePage = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    };

    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();

    const size_t frames = interleaved.size() / static_cast<size_t>(channels);
    constexpr size_t kBlock = 1024;
    for (size_t at = 0; at <= frames; at += kBlock) {
        const size_t count = std::min(kBlock, frames - at);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (size_t i = 0; i < count; ++i) {
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] =
                        interleaved[(at + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)] /
                        32768.0f;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage();
            }
        }
        if (count == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteFile(const fs::path& path, const std::string& bytes, const std::vector<int16_t>& pcm, int channels,
               int rate) {
    int peak = 0;
    for (const int16_t s : pcm)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    const double seconds = static_cast<double>(pcm.size()) / channels / rate;
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) {
        std::fprintf(stderr, "make-sounds: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-26s %6.3f s  peak %.2f  %7zu bytes\n", path.filename().string().c_str(), seconds,
                peak / 32767.0, bytes.size());
    return true;
}

// A loop is left as it is: its end runs on into its start.
bool WriteEffect(const fs::path& folder, const std::string& name, Signal signal, bool loop) {
    if (!loop) FadeTail(signal);
    const media::DecodedAudio audio{kRate, 1, ToPcm(signal, kEffectPeak)};
    return WriteFile(folder / (name + ".wav"), media::EncodeWav(audio), audio.samples, 1, kRate);
}

// A few milliseconds of each format the decoder takes, so the fuzzer starts from well-formed
// headers without spending its time on long sample data.
bool WriteSeeds(const fs::path& folder) {
    const Signal blip = Envelope(Tone(0.02, 880.0, 440.0), 0.001, 0.005);
    const std::vector<int16_t> mono = ToPcm(blip, 0.5);
    std::vector<int16_t> stereo;
    for (const int16_t s : mono) {
        stereo.push_back(s);
        stereo.push_back(static_cast<int16_t>(-s));
    }
    const std::vector<int16_t> short8(mono.begin(), mono.begin() + 40);
    bool ok = true;
    ok = WriteFile(folder / "mono16.wav", media::EncodeWav({kRate, 1, mono}), mono, 1, kRate) && ok;
    ok = WriteFile(folder / "stereo16.wav", media::EncodeWav({kRate, 2, stereo}), stereo, 2, kRate) && ok;
    ok = WriteFile(folder / "mono8.wav", media::EncodeWav({8000, 1, short8}, 8), short8, 1, 8000) && ok;
    ok = WriteFile(folder / "stereo.ogg", EncodeOgg(stereo, 2, kRate), stereo, 2, kRate) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--seeds") {
        fs::create_directories(argv[2]);
        return WriteSeeds(argv[2]) ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: pounce-make-sounds SOUNDS_DIR | --seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    bool ok = true;
    const auto effect = [&](const std::string& name, Signal signal, bool loop = false) {
        ok = WriteEffect(folder, name, std::move(signal), loop) && ok;
    };

    const char* surfaces[] = {"grass", "dirt", "wood", "stone"};
    uint32_t seed = 11;
    for (const char* surface : surfaces)
        effect(std::string("footstep_") + surface, Footstep(surface, seed += 2));
    effect("walk_loop", Steps(1.0, 0.05, 3), true);
    effect("run_loop", Steps(0.6, 0.035, 5), true);
    effect("gunshot_pistol", Gunshot(0.5, 5000.0, 0.08, 180.0, 21));
    effect("gunshot_rifle", Gunshot(0.8, 7000.0, 0.16, 140.0, 25));
    effect("hit_flesh", HitFlesh());
    effect("hit_ground", HitGround());
    effect("pickup_coin", Chime({Note(14), Note(19)}, 0.07, 0.08, 0.35));
    effect("pickup_health", Chime({Note(3), Note(7), Note(10), Note(15)}, 0.08, 0.12, 0.65));
    effect("death_animal", DeathAnimal());
    effect("button_click", ButtonClick());
    effect("parachute_open", ParachuteOpen());
    effect("parachute_wind", Wind(2.0), true);

    const std::vector<int16_t> music = MenuMusic();
    const std::string ogg = EncodeOgg(music, 2, kMusicRate);
    if (ogg.empty()) {
        std::fprintf(stderr, "make-sounds: the Vorbis encoder refused the music's format\n");
        return 1;
    }
    ok = WriteFile(folder / "music_menu.ogg", ogg, music, 2, kMusicRate) && ok;
    return ok ? 0 : 1;
}
