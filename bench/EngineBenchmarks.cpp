// Realtime factor of the whole processing callback (seconds of audio per CPU second), stereo at
// 48 kHz, beside a reference chain built only from the framework's stock blocks doing comparable
// work: the same oversampler, twelve IIR filters, dsp::Compressor, a tanh waveshaper and two
// gains. The closing table prints ours/stock per quality and block size.

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <random>

using namespace juce;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int channels = 2;
constexpr int secondsPerIteration = 1;

AudioBuffer<float> makeNoise (int numSamples)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<float> dist (-0.7f, 0.7f);
    AudioBuffer<float> buffer (channels, numSamples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, dist (rng));

    return buffer;
}

// Runs one second of audio through `process` in blocks and reports the realtime factor.
template <typename Process>
void runBlocks (benchmark::State& state, int blockSize, Process&& process)
{
    const int total = (int) sampleRate * secondsPerIteration;
    const auto source = makeNoise (total);
    AudioBuffer<float> work (channels, total);

    for (auto _ : state)
    {
        state.PauseTiming();
        work.makeCopyOf (source, true);
        state.ResumeTiming();

        for (int start = 0; start + blockSize <= total; start += blockSize)
        {
            AudioBuffer<float> view (work.getArrayOfWritePointers(), channels, start, blockSize);
            process (view);
        }

        benchmark::ClobberMemory();
    }

    state.counters["realtime_factor"] =
        benchmark::Counter ((double) secondsPerIteration * (double) state.iterations(), benchmark::Counter::kIsRate);
}

void lumoraChain (benchmark::State& state)
{
    const int quality = (int) state.range (0), blockSize = (int) state.range (1);
    Lumora318AudioProcessor processor;
    processor.oversamplingOnline->setValueNotifyingHost (processor.oversamplingOnline->convertTo0to1 ((float) quality));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    MidiBuffer midi;

    runBlocks (state, blockSize, [&] (AudioBuffer<float>& block) { processor.processBlock (block, midi); });
}

// Stock blocks doing the same kind of work as the unit's chain.
struct StockChain
{
    using Filter = dsp::ProcessorDuplicator<dsp::IIR::Filter<float>, dsp::IIR::Coefficients<float>>;

    StockChain (int quality, int blockSize)
        : oversampler (channels, (size_t) (quality - 1), dsp::Oversampling<float>::filterHalfBandFIREquiripple, false,
                       true)
    {
        const auto factor = (uint32) (1 << (quality - 1));
        const dsp::ProcessSpec host { sampleRate, (uint32) blockSize, channels };
        const dsp::ProcessSpec over { sampleRate * factor, (uint32) blockSize * factor, channels };

        oversampler.initProcessing ((size_t) blockSize);
        inputGain.prepare (host);
        outputGain.prepare (host);
        inputGain.setGainDecibels (8.0f);
        outputGain.setGainDecibels (-8.0f);

        const float frequencies[] = { 26.271f, 101.51f, 579.81f, 2000.0f, 3729.2f, 15000.0f };

        for (size_t i = 0; i < filters.size(); ++i)
        {
            filters[i].state =
                dsp::IIR::Coefficients<float>::makePeakFilter (over.sampleRate, frequencies[i % 6], 0.5f, 1.5f);
            filters[i].prepare (over);
        }

        compressor.prepare (over);
        compressor.setThreshold (0.0f);
        compressor.setRatio (5.5f);
        compressor.setAttack (20.0f);
        compressor.setRelease (120.0f);

        shaper.functionToUse = [] (float x) { return std::tanh (x); };
        shaper.prepare (over);
    }

    void process (AudioBuffer<float>& buffer)
    {
        dsp::AudioBlock<float> block (buffer);
        dsp::ProcessContextReplacing<float> hostContext (block);
        inputGain.process (hostContext);

        auto up = oversampler.processSamplesUp (block);
        dsp::ProcessContextReplacing<float> context (up);

        for (size_t i = 0; i < 6; ++i)
            filters[i].process (context);

        compressor.process (context);
        shaper.process (context);

        for (size_t i = 6; i < 12; ++i)
            filters[i].process (context);

        oversampler.processSamplesDown (block);
        outputGain.process (hostContext);
    }

    dsp::Oversampling<float> oversampler;
    dsp::Gain<float> inputGain, outputGain;
    std::array<Filter, 12> filters;
    dsp::Compressor<float> compressor;
    dsp::WaveShaper<float, std::function<float (float)>> shaper;
};

void stockChain (benchmark::State& state)
{
    const int quality = (int) state.range (0), blockSize = (int) state.range (1);
    StockChain chain (quality, blockSize);
    runBlocks (state, blockSize, [&] (AudioBuffer<float>& block) { chain.process (block); });
}

void configurations (benchmark::internal::Benchmark* b)
{
    for (int quality : { 1, 2, 3 })
        for (int block : { 64, 512, 2048 })
            b->Args ({ quality, block });

    b->Unit (benchmark::kMillisecond);
}

BENCHMARK (lumoraChain)->Apply (configurations);
BENCHMARK (stockChain)->Apply (configurations);

// Collects each run's CPU time so the closing table can set ours beside the stock chain.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            if (run.run_type != Run::RT_Iteration && run.aggregate_name != "mean")
                continue;

            const auto name = run.benchmark_name();
            const auto slash = name.find ('/');
            times[name.substr (slash)][name.substr (0, slash)] = run.GetAdjustedCPUTime();
        }
    }

    void printRatios() const
    {
        std::printf ("\n%-16s %14s %14s %10s\n", "quality/block", "ours (ms/s)", "stock (ms/s)", "ours/stock");

        for (const auto& [config, byChain] : times)
        {
            const auto ours = byChain.find ("lumoraChain"), stock = byChain.find ("stockChain");

            if (ours != byChain.end() && stock != byChain.end())
                std::printf ("%-16s %14.3f %14.3f %10.3f\n", config.c_str(), ours->second, stock->second,
                             ours->second / stock->second);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> times;
};
} // namespace

int main (int argc, char** argv)
{
    // The processor keeps per-user files; a benchmark run must not touch the real ones.
    char home[] = "/tmp/lumora-bench-home-XXXXXX";

    if (mkdtemp (home) != nullptr)
        setenv ("HOME", home, 1);

    ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    File (home).deleteRecursively();
    return 0;
}
