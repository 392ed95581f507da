// Cost per sample and channel of the compressor's gain computer and of the tube stages, next to a
// floor kernel that does only what the gain computer cannot avoid: one log10 and one pow per
// sample. The summary at the end prints every benchmark's ratio to that floor.

#include "dsp/TirCompressor.h"
#include "dsp/TirDistortion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
constexpr double oversampledRate = 88200.0; // 44.1 kHz at twice oversampling
constexpr size_t blockSize = 1024; // a host block of 512 at twice oversampling
constexpr size_t numChannels = 2;
constexpr const char* perSampleCounter = "per_sample_per_channel";

// A noisy swell between about -50 dB and the given peak, like programme material on the
// side-chain. It has no exact zeros, which the floor kernel could not take the logarithm of.
std::vector<float> makeSignal (float peak, unsigned seed)
{
    std::vector<float> signal (blockSize);
    auto state = seed;

    for (size_t i = 0; i < blockSize; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const auto noise = (float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f;
        const auto swellDb = -25.0f + 25.0f * std::sin ((float) i * 0.006f);
        const auto sample = peak * std::pow (10.0f, swellDb * 0.05f) * noise;
        signal[i] = sample == 0.0f ? 1.0e-6f : sample;
    }

    return signal;
}

const std::vector<float>& inputChannel (size_t channel)
{
    static const std::vector<float> channels[numChannels] = { makeSignal (1.0f, 1u), makeSignal (0.7f, 2u) };
    return channels[channel];
}

void countSamples (benchmark::State& state)
{
    state.counters[perSampleCounter] =
        benchmark::Counter ((double) (blockSize * numChannels),
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

juce::dsp::ProcessSpec oversampledSpec()
{
    return { oversampledRate, (juce::uint32) blockSize, (juce::uint32) numChannels };
}

//==============================================================================
void Floor_Log10AndPow (benchmark::State& state)
{
    std::vector<float> output (blockSize);

    for (auto _ : state)
    {
        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            const auto* input = inputChannel (channel).data();

            for (size_t i = 0; i < blockSize; ++i)
                output[i] = std::pow (10.0f, 0.05f * (20.0f * std::log10 (std::abs (input[i]))));

            benchmark::DoNotOptimize (output.data());
            benchmark::ClobberMemory();
        }
    }

    countSamples (state);
}

//==============================================================================
// The processor's per-block settings; `variant` alternates them so that every control keeps
// gliding in the ramping benchmarks.
void setCompressor (TirCompressor<float>& compressor, float thresholdDb, int variant)
{
    compressor.setThreshold (variant == 0 ? thresholdDb : thresholdDb - 1.0f);
    compressor.setRatio (4.0f);
    compressor.setRelease (0.15f);
    compressor.setAttack (0.01f);
    compressor.setKnee (variant == 0 ? 17.5f : 17.0f);
    compressor.setOutputGain (variant == 0 ? 0.0f : -1.0f);
}

void runCompressor (benchmark::State& state, float thresholdDb, bool ramping)
{
    TirCompressor<float> compressor;
    setCompressor (compressor, thresholdDb, 0);
    // A ramp far longer than one block keeps the smoothers moving through every iteration.
    compressor.setRampDurationSeconds (ramping ? 1.0 : 0.01);
    compressor.prepare (oversampledSpec());

    std::vector<float> gains[numChannels] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    int variant = 0;

    for (auto _ : state)
    {
        if (ramping)
            variant = 1 - variant;

        setCompressor (compressor, thresholdDb, variant);

        for (size_t channel = 0; channel < numChannels; ++channel)
        {
            compressor.getGainFromSidechainSignal (inputChannel (channel).data(), gains[channel].data(),
                                                   (int) blockSize, (int) channel);
            benchmark::DoNotOptimize (gains[channel].data());
        }

        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// At -24 dB part of the signal stays below the knee; at -80 dB every sample lies above it, so
// every sample needs its logarithm.
void Compressor_Settled (benchmark::State& state) { runCompressor (state, -24.0f, false); }
void Compressor_SettledLoud (benchmark::State& state) { runCompressor (state, -80.0f, false); }
void Compressor_Ramping (benchmark::State& state) { runCompressor (state, -24.0f, true); }

//==============================================================================
void setStage (TirDistortion<float>& stage, int mode, int variant)
{
    stage.mode = mode;
    stage.clipThreshold = mode == 6 ? 0.23f : 0.01f;
    stage.clipCeiling = mode == 6 ? 1.9952623f : 1.0f;
    stage.rectifiedLevelDb = -60.0f;
    stage.useInputGain = true;
    stage.useOutputGain = true;
    stage.inputGainDb.setTargetValue (variant == 0 ? -22.0f : -21.0f);
    stage.outputGainDb.setTargetValue (variant == 0 ? 22.0f : 21.0f);
}

void runTubeStage (benchmark::State& state, int mode, bool ramping)
{
    TirDistortion<float> stage;
    setStage (stage, mode, 0);
    stage.rampDurationSeconds = ramping ? 1.0 : 0.01;
    stage.prepare (oversampledSpec());

    // The stage works in place, so every iteration starts again from a copy of the input; the copy
    // costs a few hundredths of a nanosecond per sample.
    std::vector<float> work[numChannels] = { std::vector<float> (blockSize), std::vector<float> (blockSize) };
    float* channels[numChannels] = { work[0].data(), work[1].data() };
    juce::dsp::AudioBlock<float> block (channels, numChannels, blockSize);
    int variant = 0;

    for (auto _ : state)
    {
        if (ramping)
            variant = 1 - variant;

        setStage (stage, mode, variant);

        for (size_t channel = 0; channel < numChannels; ++channel)
            std::memcpy (work[channel].data(), inputChannel (channel).data(), blockSize * sizeof (float));

        stage.process (juce::dsp::ProcessContextReplacing<float> (block));
        benchmark::DoNotOptimize (channels);
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

void TubeMode0_Settled (benchmark::State& state) { runTubeStage (state, 0, false); }
void TubeMode0_Ramping (benchmark::State& state) { runTubeStage (state, 0, true); }
void TubeMode6_Settled (benchmark::State& state) { runTubeStage (state, 6, false); }
void TubeMode6_Ramping (benchmark::State& state) { runTubeStage (state, 6, true); }

//==============================================================================
// In the order of the summary; the floor comes first.
const struct
{
    const char* name;
    void (*function) (benchmark::State&);
} benchmarks[] = {
    { "Floor_Log10AndPow", Floor_Log10AndPow },           { "Compressor_Settled", Compressor_Settled },
    { "Compressor_SettledLoud", Compressor_SettledLoud }, { "Compressor_Ramping", Compressor_Ramping },
    { "TubeMode0_Settled", TubeMode0_Settled },           { "TubeMode0_Ramping", TubeMode0_Ramping },
    { "TubeMode6_Settled", TubeMode6_Settled },           { "TubeMode6_Ramping", TubeMode6_Ramping },
};

// Shows the usual table, then one line per benchmark with nanoseconds per sample and channel
// (the fastest repetition) and the ratio to the floor kernel measured in the same run.
class SummaryReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;

            const auto counter = run.counters.find (perSampleCounter);

            if (counter == run.counters.end())
                continue;

            auto& result = results[run.run_name.function_name];
            result.bestSeconds =
                result.count == 0 ? counter->second.value : std::min (result.bestSeconds, counter->second.value);
            ++result.count;
        }

        ConsoleReporter::ReportRuns (runs);
    }

    void printSummary() const
    {
        const auto floor = results.find (benchmarks[0].name);
        const auto floorNs = floor != results.end() ? floor->second.nanoseconds() : 0.0;

        std::printf ("\n%-24s %14s %10s\n", "benchmark", "ns/sample/ch", "x floor");

        for (const auto& entry : benchmarks)
        {
            const auto result = results.find (entry.name);

            if (result == results.end())
                continue;

            const auto ns = result->second.nanoseconds();

            if (floorNs > 0.0)
                std::printf ("%-24s %14.3f %10.2f\n", entry.name, ns, ns / floorNs);
            else
                std::printf ("%-24s %14.3f %10s\n", entry.name, ns, "-");
        }

        std::fflush (stdout);
    }

private:
    // Other load on the machine only ever slows a run down, so the fastest repetition is the
    // one to compare.
    struct Result
    {
        double bestSeconds = 0.0;
        int count = 0;

        double nanoseconds() const { return bestSeconds * 1.0e9; }
    };

    std::map<std::string, Result> results;
};
} // namespace

int main (int argc, char** argv)
{
    for (const auto& entry : benchmarks)
        benchmark::RegisterBenchmark (entry.name, entry.function);

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printSummary();
    benchmark::Shutdown();
    return 0;
}
