// The processing chain rendered through the processor itself: gains, switches, bypass, meters,
// latency and the quality rule, with real signals.

#include "plugin/PluginProcessor.h"
#include "tests/common/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <random>

using namespace juce;

namespace
{
// Maps a value in the parameter's own units to 0 to 1 through its range, then sets it as a host
// would.
void setPlain (RangedAudioParameter* parameter, float plain)
{
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void setSwitch (AudioParameterBool* parameter, bool on) { parameter->setValueNotifyingHost (on ? 1.0f : 0.0f); }

// A fixed seed, so two calls with the same arguments return identical buffers. Tests rely on this
// to feed units the same input.
AudioBuffer<float> noise (int channels, int numSamples, float level, unsigned seed = 1)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<float> dist (-level, level);
    AudioBuffer<float> buffer (channels, numSamples);

    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, dist (rng));

    return buffer;
}

// Every channel carries the same sine, starting at phase zero.
AudioBuffer<float> sine (int channels, int numSamples, double rate, float amplitude, double frequency = 1000.0)
{
    AudioBuffer<float> buffer (channels, numSamples);

    for (int i = 0; i < numSamples; ++i)
        for (int ch = 0; ch < channels; ++ch)
            buffer.setSample (ch, i,
                              amplitude * (float) std::sin (MathConstants<double>::twoPi * frequency * i / rate));

    return buffer;
}

// The framework leaves a new buffer's contents undefined.
AudioBuffer<float> silence (int channels, int numSamples)
{
    AudioBuffer<float> buffer (channels, numSamples);
    buffer.clear();
    return buffer;
}

// Rejects NaN, infinity and denormals (nonzero values below FLT_MIN). Exact zero passes.
bool allFiniteAndNormal (const AudioBuffer<float>& buffer)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto v = buffer.getSample (ch, i);

            if (! std::isfinite (v) || (v != 0.0f && std::abs (v) < FLT_MIN))
                return false;
        }

    return true;
}

class Engine : public ::testing::Test
{
protected:
    // The ASSERT only leaves this helper, so a refused layout is reported while the test itself
    // continues.
    void prepare (double rate = 48000.0, int block = 512, int channels = 2)
    {
        const auto set = channels == 1 ? AudioChannelSet::mono() : AudioChannelSet::stereo();
        AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        ASSERT_TRUE (p.setBusesLayout (layout));

        // As the VST3 client does: the rate and block size are stored before preparation.
        p.setRateAndBufferSizeDetails (rate, block);
        p.prepareToPlay (rate, block);
    }

    // Runs a copy of `input` through the processor in blocks of `block` samples.
    AudioBuffer<float> render (const AudioBuffer<float>& input, int block)
    {
        // Works on a copy. The last block may be short; for example, 24000 samples in 512-sample
        // blocks make 46 full blocks and one of 448.
        AudioBuffer<float> out (input);
        MidiBuffer midi;

        for (int start = 0; start < out.getNumSamples(); start += block)
        {
            const int n = jmin (block, out.getNumSamples() - start);
            // The view aliases out's memory, so each block is processed in place.
            AudioBuffer<float> view (out.getArrayOfWritePointers(), out.getNumChannels(), start, n);
            p.processBlock (view, midi);
        }

        return out;
    }

    Lumora318AudioProcessor p;
};
} // namespace

TEST_F (Engine, GainStagesFollowTheBoostRule)
{
    // The cases show the rule. The input stage adds 8 dB, or 20 dB with the boost; the output
    // stage removes the same amount. For example, -20 dB in without boost gives -12 dB (0.2512),
    // and -20 dB out with boost gives -40 dB (0.01).
    const struct
    {
        float inputDb, outputDb;
        bool boost;
        float inputGain, outputGain;
    } cases[] = {
        { 0.0f, 0.0f, false, 2.5118864f, 0.39810717f },
        { 0.0f, 0.0f, true, 10.0f, 0.1f },
        { -20.0f, 6.0f, false, 0.25118864f, 0.7943282f },
        { 8.0f, -20.0f, true, 25.118864f, 0.01f },
    };

    for (const auto& c : cases)
    {
        setPlain (p.inputGain, c.inputDb);
        setPlain (p.outGain, c.outputDb);
        setSwitch (p.gainPlus10Enabled, c.boost);
        // Preparing after the values are set means the stages start at their targets with no ramp
        // running.
        prepare();

        EXPECT_FLOAT_EQ (p.inputGainStage.getGainLinear(), c.inputGain) << c.inputDb << " boost " << c.boost;
        EXPECT_FLOAT_EQ (p.outputGainStage.getGainLinear(), c.outputGain) << c.outputDb << " boost " << c.boost;
        EXPECT_EQ (p.makeupGainStage.getGainLinear(), 1.0f);
        EXPECT_FALSE (p.inputGainStage.isSmoothing());
    }
}

TEST_F (Engine, AGainChangeWaitsForTheRunningRamp)
{
    prepare (48000.0, 64);
    const auto quiet = silence (2, 64);

    // -10 dB plus the 8 dB offset is the -2 dB target of the ramp.
    setPlain (p.inputGain, -10.0f);
    render (quiet, 64); // starts a 480-step ramp towards -2 dB
    EXPECT_TRUE (p.inputGainStage.isSmoothing());

    // A new target arriving mid-ramp is held back, so after this block the target is still -2 dB.
    setPlain (p.inputGain, -20.0f);
    render (quiet, 64);
    EXPECT_FLOAT_EQ (p.inputGainStage.getGainLinear(), Decibels::decibelsToGain (-2.0f));

    // 64 + 64 + 480 = 608 samples since the ramp began, more than its 480 steps, so the next block
    // takes the waiting -12 dB (-20 + 8).
    render (silence (2, 480), 64); // the ramp ends inside this stretch
    render (quiet, 64);
    EXPECT_FLOAT_EQ (p.inputGainStage.getGainLinear(), Decibels::decibelsToGain (-12.0f));
}

TEST_F (Engine, BypassGivesTheInputDelayedByTheReportedLatency)
{
    for (float quality : { 1.0f, 2.0f, 3.0f })
    {
        SCOPED_TRACE (quality);
        Lumora318AudioProcessor fresh;
        setPlain (fresh.oversamplingOnline, quality);
        setSwitch (fresh.pluginEnabled, false);

        fresh.setRateAndBufferSizeDetails (48000.0, 256);
        fresh.prepareToPlay (48000.0, 256);
        const int latency = fresh.getLatencySamples();
        // Only quality 1 runs without an oversampler delay.
        EXPECT_EQ (latency == 0, quality == 1.0f);

        const auto input = noise (2, 48000, 0.9f);
        AudioBuffer<float> out (input);
        MidiBuffer midi;

        // 48000 samples in 256-sample blocks leave a last block of 128.
        for (int start = 0; start < out.getNumSamples(); start += 256)
        {
            AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, jmin (256, out.getNumSamples() - start));
            fresh.processBlock (view, midi);
        }

        // The internal bypass switches in at once after a preparation; it is exact from there on.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = latency; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), input.getSample (ch, i - latency))
                    << "channel " << ch << " sample " << i;

        // With the unit bypassed, both meters sit at their -100 dB floor and no reduction is
        // shown.
        EXPECT_EQ (fresh.outputLevelLeft.load(), -100.0f);
        EXPECT_EQ (fresh.outputLevelRight.load(), -100.0f);
        EXPECT_EQ (fresh.gainReductionMeter.getTargetValue(), 0.0f);
    }
}

TEST_F (Engine, SwitchingTheUnitOffCrossfadesOverFiftyMilliseconds)
{
    prepare (48000.0, 480);
    const int latency = p.getLatencySamples();
    const auto input = noise (2, 48000, 0.5f);

    AudioBuffer<float> out (input);
    MidiBuffer midi;

    for (int start = 0; start < out.getNumSamples(); start += 480)
    {
        // The switch flips at the start of block 20 of 480 samples.
        if (start == 9600)
            setSwitch (p.pluginEnabled, false);

        AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, start, 480);
        p.processBlock (view, midi);
    }

    // Still mixing during the 2400-sample crossfade, the delayed input alone afterwards.
    EXPECT_NE (out.getSample (0, 9600 + 1200), input.getSample (0, 9600 + 1200 - latency));

    // 50 ms at 48 kHz is 2400 samples, five blocks. Sample 10800 lies mid-fade, and from 12000 on
    // the output is the delayed input exactly.
    for (int i = 9600 + 2400; i < out.getNumSamples(); ++i)
        ASSERT_EQ (out.getSample (0, i), input.getSample (0, i - latency)) << i;
}

TEST_F (Engine, CompressorSwitchedOutShowsNoReduction)
{
    // +8 dB on a 0.9 sine drives the detector well past threshold.
    setPlain (p.inputGain, 8.0f);
    prepare();
    render (sine (2, 24000, 48000.0, 0.9f), 512);
    EXPECT_LT (p.gainReductionMeter.getTargetValue(), -3.0f);

    setSwitch (p.compressorEnabled, false);
    render (sine (2, 24000, 48000.0, 0.9f), 512);
    EXPECT_EQ (p.gainReductionMeter.getTargetValue(), 0.0f);
    // The detector keeps running while switched out, so switching back in starts from a settled
    // envelope.
    EXPECT_LT (p.compressor.envelopeDb[0], -3.0f); // it keeps computing
}

TEST_F (Engine, OutputLevelsAreTheBlockPeaks)
{
    // With the compressor and this stage off, the output peak should be the input's.
    setSwitch (p.compressorEnabled, false);
    setSwitch (p.tspEnabled, false);
    prepare (48000.0, 512, 1);

    render (sine (1, 48000, 48000.0, 0.5f), 512);
    // A 0.5 peak is about -6.02 dB, so the meter must land within 0.1 dB of it.
    EXPECT_NEAR (p.outputLevelLeft.load(), Decibels::gainToDecibels (0.5f), 0.1f);
    EXPECT_EQ (p.outputLevelRight.load(), p.outputLevelLeft.load()); // mono shows channel 0 twice

    render (silence (1, 48000), 512);
    EXPECT_EQ (p.outputLevelLeft.load(), -100.0f);
}

TEST_F (Engine, ChannelsAreCompressedIndependently)
{
    // One loud and one silent channel: only the loud one is reduced, and the block's reduction
    // is the loud channel's, the same as a mono unit fed that channel alone.
    setPlain (p.inputGain, 8.0f);
    prepare();

    auto input = sine (2, 24000, 48000.0, 0.9f);
    // Channel 1 is all zeros, so its output and its envelope must stay exactly zero.
    input.clear (1, 0, input.getNumSamples());
    const auto out = render (input, 512);
    EXPECT_EQ (out.getMagnitude (1, 0, out.getNumSamples()), 0.0f);
    EXPECT_LT (p.compressor.envelopeDb[0], -3.0f);
    EXPECT_EQ (p.compressor.envelopeDb[1], 0.0f);

    Lumora318AudioProcessor mono;
    setPlain (mono.inputGain, 8.0f);
    AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (AudioChannelSet::mono());
    layout.outputBuses.add (AudioChannelSet::mono());
    ASSERT_TRUE (mono.setBusesLayout (layout));
    mono.setRateAndBufferSizeDetails (48000.0, 512);
    mono.prepareToPlay (48000.0, 512);

    // The mono unit gets channel 0 alone, so its reduction should match the stereo block's within
    // 0.01 dB.
    AudioBuffer<float> monoOut (1, 24000);
    monoOut.copyFrom (0, 0, input, 0, 0, 24000);
    MidiBuffer midi;

    for (int start = 0; start < 24000; start += 512)
    {
        AudioBuffer<float> view (monoOut.getArrayOfWritePointers(), 1, start, jmin (512, 24000 - start));
        mono.processBlock (view, midi);
    }

    EXPECT_NEAR (mono.gainReductionMeter.getTargetValue(), p.gainReductionMeter.getTargetValue(), 0.01f);
}

TEST_F (Engine, StereoReductionIsTheLargerOfTheTwo)
{
    setPlain (p.inputGain, 8.0f);
    prepare();

    auto input = sine (2, 24000, 48000.0, 0.9f);
    // Channel 1 is scaled by 0.3, about 10.5 dB quieter than channel 0.
    input.applyGain (1, 0, input.getNumSamples(), 0.3f);
    render (input, 512);

    // The block's reduction is the channel with the smallest gain: the louder channel 0.
    const auto target = p.gainReductionMeter.getTargetValue();
    EXPECT_LT (target, -3.0f);
    EXPECT_LT (p.compressor.envelopeDb[0], p.compressor.envelopeDb[1]);
    // The meter follows channel 0's envelope within 1.5 dB.
    EXPECT_NEAR (target, p.compressor.envelopeDb[0], 1.5f);
}

TEST_F (Engine, ListeningPlaysTheSideChainCurvesWhileTheDetectorHearsItPlain)
{
    setPlain (p.inputGain, 8.0f);
    // A large side-chain treble boost, so listening to the side chain changes the sound audibly.
    setPlain (p.sidechainHFdB, 15.0f);
    setSwitch (p.sidechainEnabled, false);
    prepare();
    const auto input = noise (2, 24000, 0.5f);
    const auto plain = render (input, 512);
    const auto plainTarget = p.gainReductionMeter.getTargetValue();

    Lumora318AudioProcessor listening;
    setPlain (listening.inputGain, 8.0f);
    setPlain (listening.sidechainHFdB, 15.0f);
    setSwitch (listening.sidechainEnabled, false);
    setSwitch (listening.sidechainListen, true);
    listening.setRateAndBufferSizeDetails (48000.0, 512);
    listening.prepareToPlay (48000.0, 512);

    AudioBuffer<float> heard (input);
    MidiBuffer midi;

    for (int start = 0; start < 24000; start += 512)
    {
        AudioBuffer<float> view (heard.getArrayOfWritePointers(), 2, start, jmin (512, 24000 - start));
        listening.processBlock (view, midi);
    }

    // Listening must not change what the detector hears, so the reduction matches exactly.
    EXPECT_EQ (listening.gainReductionMeter.getTargetValue(), plainTarget);
    // RMS over the second half, after settling, must drop below 90 % of the plain output.
    EXPECT_LT (heard.getRMSLevel (0, 12000, 12000), plain.getRMSLevel (0, 12000, 12000) * 0.9f);
}

TEST_F (Engine, EqualiserPlacement)
{
    // With the EQ switched out entirely the band settings cannot matter; in front of the
    // compressor they change what the detector hears; behind the tubes they do not.
    struct Setting
    {
        bool eqOn, pre;
        float gain1;
    };

    // Band 2 gets a third of band 1's gain (12 dB gives 4 dB). The test signal is a 60 Hz sine at
    // 0.5, with +8 dB of input gain.
    const auto run = [] (Setting s, float& target)
    {
        Lumora318AudioProcessor unit;
        setPlain (unit.inputGain, 8.0f);
        setPlain (unit.gEQgain1, s.gain1);
        setPlain (unit.gEQgain2, s.gain1 / 3.0f);
        setSwitch (unit.gEQEnabled, s.eqOn);
        setSwitch (unit.eqIsPreComp, s.pre);
        unit.setRateAndBufferSizeDetails (48000.0, 512);
        unit.prepareToPlay (48000.0, 512);

        auto buffer = sine (2, 24000, 48000.0, 0.5f, 60.0);
        MidiBuffer midi;

        for (int start = 0; start < 24000; start += 512)
        {
            AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start, jmin (512, 24000 - start));
            unit.processBlock (view, midi);
        }

        target = unit.gainReductionMeter.getTargetValue();
        return buffer;
    };

    float offFlat = 0, offBoosted = 0, preFlat = 0, preBoosted = 0, postFlat = 0, postBoosted = 0;
    // With the EQ off, a 24 dB boost and a moved EQ position must give sample-identical output.
    const auto a = run ({ false, false, 0.0f }, offFlat);
    const auto b = run ({ false, true, 24.0f }, offBoosted);

    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;

    run ({ true, true, 0.0f }, preFlat);
    run ({ true, true, 12.0f }, preBoosted);
    // Boosting 12 dB in front of the compressor must deepen the reduction by more than 3 dB.
    EXPECT_LT (preBoosted, preFlat - 3.0f);

    run ({ true, false, 0.0f }, postFlat);
    run ({ true, false, 12.0f }, postBoosted);
    // Behind the compressor the same boost must leave the reduction exactly unchanged.
    EXPECT_EQ (postBoosted, postFlat);
}

TEST_F (Engine, LatencyPerQualityIsReportedOnlyWhenItChanges)
{
    // Counts only change notifications that carry the latency flag.
    struct Counter : AudioProcessorListener
    {
        void audioProcessorParameterChanged (AudioProcessor*, int, float) override {}
        void audioProcessorChanged (AudioProcessor*, const ChangeDetails& details) override
        {
            latencyChanges += details.latencyChanged ? 1 : 0;
        }
        int latencyChanges = 0;
    } counter;

    int latencies[3] = {};

    for (int q = 1; q <= 3; ++q)
    {
        setPlain (p.oversamplingOnline, (float) q);
        prepare();
        latencies[q - 1] = p.getLatencySamples();
        // Quality q gives factor 1 << (q - 1), that is 1, 2 or 4. The reported latency is the
        // oversampler's, rounded down.
        EXPECT_EQ (p.oversampler->getOversamplingFactor(), (size_t) (1 << (q - 1)));
        EXPECT_EQ ((float) latencies[q - 1], std::floor (p.oversampler->getLatencyInSamples()));
    }

    EXPECT_EQ (latencies[0], 0);
    EXPECT_GT (latencies[1], 0);
    EXPECT_GT (latencies[2], latencies[1]);

    p.addListener (&counter);
    // The loop left quality 3, so moving to 2 changes the latency once. The repeated prepare and
    // the release-then-prepare must not report it again.
    setPlain (p.oversamplingOnline, 2.0f);
    prepare();
    prepare();
    p.releaseResources();
    prepare();
    p.removeListener (&counter);
    EXPECT_EQ (counter.latencyChanges, 1);
    EXPECT_EQ (p.getLatencySamples(), latencies[1]);
}

TEST_F (Engine, OfflineQualityAppliesOutsideLogicAndProTools)
{
    // Online quality 2 means factor 2; offline quality 3 means factor 4.
    setPlain (p.oversamplingOnline, 2.0f);
    setPlain (p.oversamplingOffline, 3.0f);

    const struct
    {
        int hostType;
        bool offline;
        size_t factor;
    } cases[] = {
        { 0, false, 2 },
        { 0, true, 4 },
        { PluginHostType::AppleLogic, true, 2 },
        { PluginHostType::AvidProTools, true, 2 },
    };

    for (const auto& c : cases)
    {
        p.hostType = c.hostType;
        p.setNonRealtime (c.offline);
        prepare();
        EXPECT_EQ (p.oversampler->getOversamplingFactor(), c.factor) << c.hostType << " offline " << c.offline;
        EXPECT_TRUE (allFiniteAndNormal (render (noise (2, 4096, 0.5f), 512)));
    }
}

TEST_F (Engine, ResetClearsFiltersAndMixersButNotTheEnvelope)
{
    setPlain (p.inputGain, 8.0f);
    // A 20 dB band boost gives the filters a long-ringing memory to clear.
    setPlain (p.gEQgain1, 20.0f);
    prepare();
    render (noise (2, 24000, 0.9f), 512);

    const auto envelope = p.compressor.envelopeDb[0];
    ASSERT_LT (envelope, -1.0f);

    auto tail = render (silence (2, 512), 512);
    EXPECT_GT (tail.getMagnitude (0, 0, 512), 0.0f); // filter and oversampler memories ring on

    render (noise (2, 4800, 0.9f), 512);
    const auto before = p.compressor.envelopeDb[0];
    // Reset clears the filter and mixer memories but keeps the compressor's envelope.
    p.reset();
    EXPECT_EQ (p.compressor.envelopeDb[0], before);

    const auto afterReset = render (silence (2, 512), 512);
    // After reset, silence in must give exact silence out.
    EXPECT_EQ (afterReset.getMagnitude (0, 0, 512), 0.0f);
}

TEST_F (Engine, LongHostBlocksRunInPreparedPieces)
{
    prepare (48000.0, 64);
    const auto input = noise (2, 4096, 0.7f);
    const auto inPieces = render (input, 64);

    Lumora318AudioProcessor other;
    other.setRateAndBufferSizeDetails (48000.0, 64);
    other.prepareToPlay (48000.0, 64);
    AudioBuffer<float> whole (input);
    MidiBuffer midi;
    // A single 4096-sample call must produce bit-identical output to the same input in 64-sample
    // pieces.
    other.processBlock (whole, midi); // 64 times the promised size

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (whole.getSample (ch, i), inPieces.getSample (ch, i)) << ch << ":" << i;
}

TEST (EngineExtremes, FiniteAtEveryRateQualityAndExtreme)
{
    // 8 rates × 3 qualities × 2 extremes give 48 fresh units, each with every parameter pinned to
    // 0 or to 1.
    for (double rate : { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (float quality : { 1.0f, 2.0f, 3.0f })
        {
            for (float extreme : { 0.0f, 1.0f })
            {
                Lumora318AudioProcessor unit;

                for (auto* parameter : unit.getParameters())
                    parameter->setValueNotifyingHost (extreme);

                // Setting every parameter to 0 also switches the unit off, so it is switched back
                // on.
                setSwitch (unit.pluginEnabled, true);
                setPlain (unit.oversamplingOnline, quality);
                unit.setRateAndBufferSizeDetails (rate, 512);
                unit.prepareToPlay (rate, 512);

                // A quarter second of full-scale noise. Channel 0 also gets a full-scale sine at
                // 0.45 of the rate, close to the Nyquist limit.
                auto buffer = noise (2, (int) (rate / 4), 1.0f);
                buffer.addFrom (0, 0, sine (1, buffer.getNumSamples(), rate, 1.0f, rate * 0.45), 0, 0,
                                buffer.getNumSamples());
                MidiBuffer midi;

                for (int start = 0; start < buffer.getNumSamples(); start += 512)
                {
                    AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, start,
                                             jmin (512, buffer.getNumSamples() - start));
                    unit.processBlock (view, midi);
                }

                EXPECT_TRUE (allFiniteAndNormal (buffer))
                    << rate << " Hz, quality " << quality << ", extreme " << extreme;
                // The peak must stay under 100, about 40 dB above full scale.
                EXPECT_LT (buffer.getMagnitude (0, buffer.getNumSamples()), 100.0f);
            }
        }
    }
}

TEST (EngineAutomation, EveryParameterMovingEvery32SamplesStaysFinite)
{
    std::mt19937 rng (318);
    std::uniform_real_distribution<float> unit01 (0.0f, 1.0f);

    for (float quality : { 1.0f, 2.0f, 3.0f })
    {
        Lumora318AudioProcessor unit;
        setPlain (unit.oversamplingOnline, quality);
        unit.setRateAndBufferSizeDetails (44100.0, 32);
        unit.prepareToPlay (44100.0, 32);

        AudioBuffer<float> block (2, 32);
        MidiBuffer midi;
        bool clean = true;
        const int seconds = 60;

        // 60 s at 44.1 kHz in 32-sample blocks is 82687 blocks. The loop ends at the first block
        // that is not finite and normal.
        for (int b = 0; b < seconds * 44100 / 32 && clean; ++b)
        {
            for (auto* parameter : unit.getParameters())
                parameter->setValueNotifyingHost (unit01 (rng));

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 32; ++i)
                    block.setSample (ch, i, (unit01 (rng) * 2.0f - 1.0f) * (b % 1000 < 500 ? 1.0f : 1.0e-30f));

            unit.processBlock (block, midi);
            clean = allFiniteAndNormal (block);
        }

        EXPECT_TRUE (clean) << "quality " << quality;
    }
}

TEST (EngineRealtime, ProcessBlockNeitherAllocatesNorLocks)
{
    for (float quality : { 1.0f, 2.0f, 3.0f })
    {
        for (int blockSize : { 1, 64, 512, 4096 })
        {
            Lumora318AudioProcessor unit;
            setPlain (unit.oversamplingOnline, quality);
            unit.setRateAndBufferSizeDetails (48000.0, blockSize);
            unit.prepareToPlay (48000.0, blockSize);

            auto buffer = noise (2, blockSize, 0.8f);
            MidiBuffer midi;

            // Three calls run before the guard, so any first-use work is done before anything is
            // watched.
            for (int warm = 0; warm < 3; ++warm)
                unit.processBlock (buffer, midi);

            std::size_t allocations = 0, locks = 0;

            for (int i = 0; i < 8; ++i)
            {
                // The host's own parameter writes notify listeners under a lock; only the
                // processing callback is watched.
                setSwitch (unit.sidechainEnabled, i % 2 == 0);
                setSwitch (unit.sidechainListen, i % 3 == 0);

                // The guard lives for one iteration, so it covers the single processBlock call and
                // nothing else.
                ScopedRealtimeGuard guard;
                unit.processBlock (buffer, midi);
                allocations += guard.allocations();
                locks += guard.locks();
            }

            EXPECT_EQ (allocations, 0u) << "quality " << quality << ", block " << blockSize;
            EXPECT_EQ (locks, 0u) << "quality " << quality << ", block " << blockSize;
        }
    }
}

TEST (EngineRealtime, TheGuardSeesAllocationsAndLocks)
{
    // Confirms the guard counts at all: one vector allocation and one lock must both register.
    ScopedRealtimeGuard guard;
    {
        std::vector<int> v (100);
        CriticalSection cs;
        const ScopedLock sl (cs);
    }
    EXPECT_GE (guard.allocations(), 1u);
    EXPECT_GE (guard.locks(), 1u);
}

TEST_F (Engine, FiltersKeepTheRunningRateUntilTheNextPreparation)
{
    setPlain (p.gEQgain4, 4.0f);
    // Prepared at the default quality, which runs a factor of 2 according to the assertion below.
    prepare();
    const auto designed = p.preEqFilter4.state->coefficients;

    // A new quality reaches the chain with the next preparation; until then the coefficients
    // must still suit the oversampler that runs.
    setPlain (p.oversamplingOnline, 3.0f);
    // Rendering after the quality change must keep both the running factor and the filter design
    // as they were.
    render (noise (2, 1024, 0.5f), 512);
    EXPECT_EQ (p.oversampler->getOversamplingFactor(), 2u);
    EXPECT_EQ (p.preEqFilter4.state->coefficients, designed);

    // Only the next preparation brings factor 4 and coefficients redesigned for the new rate.
    prepare();
    EXPECT_EQ (p.oversampler->getOversamplingFactor(), 4u);
    EXPECT_NE (p.preEqFilter4.state->coefficients, designed);
}
