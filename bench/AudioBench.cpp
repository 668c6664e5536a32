// The cost of sound in a frame: 500 sources on the tracking mixer, a fifth of them looping and the
// rest firing a short one-shot every few frames (footsteps, shots), with the heap allocations each
// frame makes; and decoding the menu music, the longest committed sound, from its Ogg Vorbis file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "AllocationCounter.h"
#include "platform/engine/Engine.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioSet.h"
#include "platform/media/AudioSource.h"
#include "platform/media/TrackingMixer.h"
#include "platform/services/Services.h"

namespace {

constexpr int kSources = 500;
constexpr double kFrame = 1.0 / 60.0;

// One channel at 8000 samples a second, all zero: 0.1 s gives 800 samples. Only the length matters
// to the benchmark.
std::shared_ptr<const media::AudioClip> Silence(const std::string& name, double seconds) {
    return std::make_shared<const media::AudioClip>(
        name, 8000, 1, std::vector<int16_t>(static_cast<size_t>(seconds * 8000)));
}

// Fires its one-shot every `period` frames, as a walking animal's steps do.
class Stepper final : public engine::Component {
    POUNCE_COMPONENT(Stepper)

  public:
    void Update() override {
        // The count rises before the test, so the first shot falls on frame `period` rather than
        // at once. `period` must not be 0, and `source` must be set before the first update.
        if (++frames_ % period == 0) source->PlayOneShot(step);
    }
    media::AudioSource* source = nullptr;
    std::shared_ptr<const media::AudioClip> step;
    int period = 1;

  private:
    int frames_ = 0;
};

const engine::ComponentType& Stepper::StaticType() {
    static const auto type = engine::TypeBuilder<Stepper>("Stepper").Build();
    return type;
}

// The engine is declared last and so destroyed first, while the mixer, clips and services its
// components use still exist.
void SourcesPlaying(benchmark::State& state) {
    services::CaptureLogSink log;
    services::ServiceSet services{.log = &log};
    const services::ScopedServices scopedServices(services);
    media::TrackingMixer mixer;
    media::AudioClipCache clips(std::filesystem::temp_directory_path());
    media::AudioSet audio{&mixer, &clips};
    const media::ScopedAudio scopedAudio(audio);
    engine::Engine engine;
    // Moves the mixer on by each frame's unscaled time, so sounds run their length in engine time,
    // however fast the benchmark loops.
    engine.AddCompletionPump([&] { mixer.Advance(engine.clock().unscaledDeltaTime); });

    const auto loop = Silence("loop", 1.0);
    const auto step = Silence("step", 0.1);
    for (int i = 0; i < kSources; ++i) {
        auto& object = engine.CreateGameObject("Animal " + std::to_string(i));
        auto& source = object.AddComponent<media::AudioSource>();
        if (i % 5 == 0) {
            source.clip = loop;
            source.loop = true;
            source.Play();
        } else {
            auto& stepper = object.AddComponent<Stepper>();
            stepper.source = &source;
            stepper.step = step;
            // Periods run from 3 to 9 frames. A step of 0.1 s lasts about 6 frames, so at period 3
            // a source's shots overlap, while at period 9 there are gaps between them.
            stepper.period = 3 + i % 7;
        }
    }
    // Long enough for every list to reach the size it keeps.
    engine.RunFor(2.0, kFrame);

    bench::AllocationCounter allocations;
    for (auto _ : state) {
        engine.Step(kFrame);
        allocations.FrameEnded();
    }
    allocations.Report(state);
    // A snapshot after the last frame, not an average over the run.
    state.counters["voices"] = static_cast<double>(mixer.voices().size());
}
BENCHMARK(SourcesPlaying)->Unit(benchmark::kMicrosecond);

void DecodeMenuMusic(benchmark::State& state) {
    const auto path = std::filesystem::path(POUNCE_CONTENT_DIR) / "sounds" / "music_menu.ogg";
    // The whole file is read into memory up front, so disk access stays out of the timing.
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const size_t read = file != nullptr ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file != nullptr) std::fclose(file);
    if (read != bytes.size()) {
        state.SkipWithError("cannot read the menu music");
        return;
    }
    // This first decode is untimed; it checks the format and supplies the length for the counter.
    const auto decoded = media::DecodeAudio(bytes);
    const auto* music = std::get_if<media::DecodedAudio>(&decoded);
    if (music == nullptr) {
        state.SkipWithError("the menu music does not decode");
        return;
    }
    // The sample count covers all channels together: 882,000 samples in 2 channels at 44,100 Hz
    // are 441,000 per channel, or 10 s.
    const double seconds = static_cast<double>(music->samples.size()) / music->channels / music->frequency;
    for (auto _ : state)
        benchmark::DoNotOptimize(media::DecodeAudio(bytes));
    // The total audio decoded over all iterations, which kIsRate divides by the measured time.
    // Decoding 60 s of music in 0.1 s would show as 600.
    state.counters["audio_seconds_per_second"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DecodeMenuMusic)->Unit(benchmark::kMillisecond);

}  // namespace
