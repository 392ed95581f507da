// Realtime factor of the whole processing callback (seconds of audio per CPU second), stereo at
// 48 kHz, beside a reference chain built only from the framework's stock blocks doing comparable
// work: the same oversampler, twelve IIR filters, dsp::Compressor, a tanh waveshaper and two
// gains. The closing table prints ours/stock per quality and block size from paired runs, in
// which the two chains take the same audio block by block in turn, so that whatever else the
// machine does weighs on both alike; then where our chain's time goes, stage by stage.

#include "plugin/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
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

// Prepared as a host prepares the unit, at one online quality.
void prepare (Lumora318AudioProcessor& processor, int quality, int blockSize)
{
    processor.oversamplingOnline->setValueNotifyingHost (processor.oversamplingOnline->convertTo0to1 ((float) quality));
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void lumoraChain (benchmark::State& state)
{
    const int quality = (int) state.range (0), blockSize = (int) state.range (1);
    Lumora318AudioProcessor processor;
    prepare (processor, quality, blockSize);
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

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + 1.0e-9 * (double) t.tv_nsec;
}

// Both chains over the same second of audio, block by block in turn, each block timed on its own.
void pairedChains (benchmark::State& state)
{
    const int quality = (int) state.range (0), blockSize = (int) state.range (1);
    Lumora318AudioProcessor processor;
    prepare (processor, quality, blockSize);
    StockChain chain (quality, blockSize);
    MidiBuffer midi;

    const int total = (int) sampleRate * secondsPerIteration;
    const auto source = makeNoise (total);
    AudioBuffer<float> ours (channels, total), stock (channels, total);
    double oursSeconds = 0.0, stockSeconds = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        ours.makeCopyOf (source, true);
        stock.makeCopyOf (source, true);
        state.ResumeTiming();

        for (int start = 0; start + blockSize <= total; start += blockSize)
        {
            AudioBuffer<float> oursView (ours.getArrayOfWritePointers(), channels, start, blockSize);
            AudioBuffer<float> stockView (stock.getArrayOfWritePointers(), channels, start, blockSize);

            const auto t0 = threadCpuSeconds();
            processor.processBlock (oursView, midi);
            const auto t1 = threadCpuSeconds();
            chain.process (stockView);
            const auto t2 = threadCpuSeconds();

            oursSeconds += t1 - t0;
            stockSeconds += t2 - t1;
        }

        benchmark::ClobberMemory();
    }

    const auto audioSeconds = (double) secondsPerIteration * (double) state.iterations();
    state.counters["ours_ms_per_s"] = 1000.0 * oursSeconds / audioSeconds;
    state.counters["stock_ms_per_s"] = 1000.0 * stockSeconds / audioSeconds;
    state.counters["ours_over_stock"] = oursSeconds / stockSeconds;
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
BENCHMARK (pairedChains)->Apply (configurations);

// Collects the paired runs for the closing table: the median of the repetitions, which a busy
// neighbour on the machine moves least.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);

        for (const auto& run : runs)
        {
            const auto name = run.benchmark_name();

            if (run.run_type != Run::RT_Iteration || name.rfind ("pairedChains", 0) != 0)
                continue;

            auto& row = rows[name.substr (name.find ('/'))];

            for (const auto* counter : { "ours_ms_per_s", "stock_ms_per_s", "ours_over_stock" })
                row[counter].push_back (run.counters.at (counter).value);
        }
    }

    void printRatios() const
    {
        std::printf ("\n%-16s %14s %14s %10s\n", "quality/block", "ours (ms/s)", "stock (ms/s)", "ours/stock");

        for (const auto& [config, row] : rows)
            std::printf ("%-16s %14.3f %14.3f %10.3f\n", config.c_str(), median (row.at ("ours_ms_per_s")),
                         median (row.at ("stock_ms_per_s")), median (row.at ("ours_over_stock")));
    }

private:
    static double median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        const auto n = values.size();
        return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    }

    std::map<std::string, std::map<std::string, std::vector<double>>> rows;
};

// Where our chain's time goes, stage by stage, in ms of CPU per second of audio (blocks of 512,
// timed inside the processing callback; the clock reads add a little to every stage).
void printStageSplit()
{
    using Times = Lumora318AudioProcessor::StageTimes;
    const char* names[] = { "parameters", "upsampling",  "pre EQ",  "side-chain",
                            "compressor", "tube stages", "post EQ", "downsampling and output",
                            "meters" };
    static_assert (std::size (names) == Times::numStages);

    constexpr int blockSize = 512, seconds = 4;
    Times times[3];

    for (int quality = 1; quality <= 3; ++quality)
    {
        Lumora318AudioProcessor processor;
        prepare (processor, quality, blockSize);
        processor.stageTimes = &times[quality - 1];

        auto audio = makeNoise ((int) sampleRate * seconds);
        MidiBuffer midi;

        for (int start = 0; start + blockSize <= audio.getNumSamples(); start += blockSize)
        {
            AudioBuffer<float> view (audio.getArrayOfWritePointers(), channels, start, blockSize);
            processor.processBlock (view, midi);
        }
    }

    const auto msPerSecond = [] (int64 ticks) { return 1000.0 * Time::highResolutionTicksToSeconds (ticks) / seconds; };

    std::printf ("\nours, stage by stage (ms/s, blocks of %d)\n%-26s %9s %9s %9s\n", blockSize, "stage", "quality 1",
                 "quality 2", "quality 3");
    double totals[3] {};

    for (int stage = 0; stage < Times::numStages; ++stage)
    {
        std::printf ("%-26s", names[stage]);

        for (int q = 0; q < 3; ++q)
        {
            totals[q] += msPerSecond (times[q].ticks[stage]);
            std::printf (" %9.3f", msPerSecond (times[q].ticks[stage]));
        }

        std::printf ("\n");
    }

    std::printf ("%-26s %9.3f %9.3f %9.3f\n", "total", totals[0], totals[1], totals[2]);
}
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
    printStageSplit();
    benchmark::Shutdown();
    File (home).deleteRecursively();
    return 0;
}
