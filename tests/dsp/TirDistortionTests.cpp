/*
 * Tests the float distortion stage by setting its public fields, preparing it at an oversampled
 * rate and running one- or two-channel blocks through process in place. The helpers below apply
 * the three stage presets, wrap vectors in JUCE audio blocks and compare outputs bit for bit, so
 * that signed zeros and NaN count too. The tests check exact shaper values, the substitute used
 * for a threshold of exactly 1, unity small-signal gain once the gains settle, and how the gain
 * ramps behave across prepares and channels. Further tests cover bypassed and empty blocks, modes
 * with no curve, ceilings at or below the threshold, and whether the stage's reused or batched
 * gain arithmetic matches a sample-by-sample reference. The order of prepare and configure
 * matters: targets set before the first prepare are in force at once, while targets set after it
 * glide from 0 dB over rampSteps samples.
 */
#include "dsp/TirDistortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
using Distortion = TirDistortion<float>;

// rampSteps below is 0.01 s times this rate, 0.01 × 88200 = 882; the tests that count ramp steps
// or wait for the gains to settle rely on this pairing.
constexpr double oversampledRate = 88200.0;
constexpr int rampSteps = 882; // 10 ms at 88.2 kHz

// The three working stages as the processor sets them on every block.
struct StageSettings
{
    const char* name;
    int mode;
    float clipThreshold;
    float clipCeiling;
    // In decibels; the tests treat -100 as switching the rectified term off, while -50 and -60
    // leave it audible.
    float rectifiedLevelDb;
};

// Stages 1 and 2 use mode 0 and differ only in threshold, while stage 3 uses mode 6, whose ceiling
// bounds the positive output; the first test shows 100 coming out as 1.9952623.
const StageSettings stage1 { "stage 1", 0, 0.01f, 1.0f, -50.0f };
const StageSettings stage2 { "stage 2", 0, 0.2f, 1.0f, -50.0f };
const StageSettings stage3 { "stage 3", 6, 0.23f, 1.9952623f, -60.0f };

// The gain targets, -22 dB in and +22 dB out, cancel, so a signal small enough to stay under the
// threshold returns at unity once both gains settle. The targets are set even when useGains is
// false, which lets a test check that switched-off gains are never stepped.
void configure (Distortion& stage, const StageSettings& settings, bool useGains)
{
    stage.mode = settings.mode;
    stage.clipThreshold = settings.clipThreshold;
    stage.clipCeiling = settings.clipCeiling;
    stage.rectifiedLevelDb = settings.rectifiedLevelDb;
    stage.useInputGain = useGains;
    stage.useOutputGain = useGains;
    stage.inputGainDb.setTargetValue (-22.0f);
    stage.outputGainDb.setTargetValue (22.0f);
}

// The spec is the sample rate, a maximum block size of 4096 and two channels.
void prepare (Distortion& stage, double rate = oversampledRate) { stage.prepare ({ rate, 4096u, 2u }); }

// Runs one channel through the stage in place and returns it.
std::vector<float> processMono (Distortion& stage, std::vector<float> samples, bool bypassed = false)
{
    // samples is a by-value copy, so the block writes into the copy and the caller's vector stays
    // untouched.
    float* channels[] = { samples.data() };
    juce::dsp::AudioBlock<float> block (channels, 1, samples.size());
    juce::dsp::ProcessContextReplacing<float> context (block);
    // Lets the bypass test check that a bypassed context leaves the block as it is.
    context.isBypassed = bypassed;
    stage.process (context);
    return samples;
}

void processStereo (Distortion& stage, std::vector<float>& left, std::vector<float>& right)
{
    // The block length comes from left, so both vectors must be the same length.
    float* channels[] = { left.data(), right.data() };
    juce::dsp::AudioBlock<float> block (channels, 2, left.size());
    stage.process (juce::dsp::ProcessContextReplacing<float> (block));
}

bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    // memcmp compares raw bits, so -0 and +0 differ and a NaN matches a NaN with the same bits,
    // which the four-at-a-time test needs. The empty check keeps memcmp from being given the data
    // pointer of an empty vector.
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

// Returns evenly spaced values with both ends included; for example, sweep(-1, 1, 5) gives -1,
// -0.5, 0, 0.5, 1. Callers pass a count of at least 2, because the divisor is count - 1.
std::vector<float> sweep (float from, float to, int count)
{
    std::vector<float> values;

    for (int i = 0; i < count; ++i)
        values.push_back (from + (to - from) * (float) i / (float) (count - 1));

    return values;
}
} // namespace

//==============================================================================
TEST (TirDistortion, ShaperValuesOfTheThreeStages)
{
    struct Case
    {
        const StageSettings* stage;
        float input;
        float expected;
    };

    const Case cases[] = {
        { &stage1, 0.005f, 0.005f }, // below the threshold: unchanged
        { &stage1, 0.5f, 0.49382946f },    { &stage1, 1.0f, 0.95137215f },
        { &stage1, 2.0f, 1.6648906f },     { &stage1, 5.0f, 2.42f }, // cut by the positive limit
        { &stage1, -5.0f, -2.4209092f }, // the negative half reaches the clip's own limit
        { &stage1, 100.0f, 2.42f }, // limited to -5..+5 first
        { &stage1, -100.0f, -2.4209092f }, { &stage2, 0.1f, 0.1f },
        { &stage2, 1.0f, 0.96952748f },    { &stage2, -5.0f, -2.4402997f },
        { &stage3, 0.5f, 0.49841401f },    { &stage3, 1.0f, 0.95561576f },
        { &stage3, 5.0f, 1.9844563f },     { &stage3, -5.0f, -1.9744563f },
        { &stage3, 100.0f, 1.9952623f }, // limited to the ceiling
        { &stage3, -100.0f, -1.8794563f }, // the rectified term of the unlimited input lifts it
    };

    // Each case gets a fresh stage, so no smoother or shaper state carries over from the case
    // before.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.stage->name << ", input " << c.input);

        // With both gains off the stage's output is the shaper's alone (the mix is fully wet).
        Distortion stage;
        // The gains are off here, so the gain targets have no effect and the value seen is the
        // shaper's alone.
        configure (stage, *c.stage, false);
        prepare (stage);

        // Printed to 8 digits, each worked value names exactly one float.
        EXPECT_EQ (processMono (stage, { c.input })[0], c.expected);
    }
}

TEST (TirDistortion, ThresholdOfExactlyOneUsesTheKneeSubstitute)
{
    // Both stages have the gains off, so their outputs differ only through the threshold.
    Distortion atOne, atSubstitute;
    configure (atOne, { "t = 1", 0, 1.0f, 1.0f, -50.0f }, false);
    configure (atSubstitute, { "t = 89/90", 0, Distortion::kneeSubstitute, 1.0f, -50.0f }, false);
    EXPECT_FLOAT_EQ (Distortion::kneeSubstitute, 0.98888886f);

    // Up to 1 the stage with threshold 1 passes the signal; above it, both curves are one.
    const auto loud = sweep (1.001f, 5.0f, 200);
    // For inputs above 1 the two stages must agree bit for bit, across 200 loud points.
    EXPECT_TRUE (bitIdentical (processMono (atOne, loud), processMono (atSubstitute, loud)));

    // 0.995 lies between 89/90 (about 0.98889) and 1. The threshold-1 stage still passes it
    // unchanged, but the substitute stage is already past its threshold and lowers it.
    EXPECT_EQ (processMono (atOne, { 0.995f })[0], 0.995f);
    EXPECT_LT (processMono (atSubstitute, { 0.995f })[0], 0.995f);
}

TEST (TirDistortion, SmallSignalsPassWithUnityGainOnceTheGainsHaveSettled)
{
    // Stage 3 without its rectified term (a level of -100 dB is silence); with it, the term adds
    // 0.1 % of the driven magnitude.
    const StageSettings stage3WithoutRectifier { "stage 3, no rectified term", 6, 0.23f, 1.9952623f, -100.0f };

    const struct
    {
        const StageSettings* stage;
        // -22 dB is a gain of about 0.0794. For example, stage 1 at 0.1 is driven to about 0.0079,
        // under its threshold of 0.01, and 1.0 becomes about 0.0794, under 0.2 and 0.23.
        float amplitude; // stays below the threshold after the -22 dB input gain
        float relativeTolerance;
    } cases[] = {
        { &stage1, 0.1f, 0.0f },
        { &stage2, 1.0f, 0.0f },
        { &stage3WithoutRectifier, 1.0f, 0.0f },
        { &stage3, 1.0f, 1.1e-3f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stage->name);
        Distortion stage;
        // Prepare comes before configure here, so the gains glide from 0 dB, and the 882 zeros
        // below run that glide exactly to its end before anything is measured.
        prepare (stage);
        configure (stage, *c.stage, true);
        processMono (stage, std::vector<float> (rampSteps, 0.0f));

        const auto input = sweep (-c.amplitude, c.amplitude, 101);
        const auto output = processMono (stage, input);

        for (size_t i = 0; i < input.size(); ++i)
        {
            // A tolerance of zero still uses EXPECT_FLOAT_EQ, which allows a few ulps, because the
            // -22 and +22 dB conversions are rounded separately in float and need not cancel
            // exactly. Stage 3's 1.1e-3 covers the rectified term's 0.1 %.
            if (c.relativeTolerance == 0.0f)
            {
                EXPECT_FLOAT_EQ (output[i], input[i]);
            }
            else
            {
                EXPECT_NEAR (output[i], input[i], std::abs (input[i]) * c.relativeTolerance);
            }
        }
    }
}

TEST (TirDistortion, GainsGlideAfterTheFirstPrepareAndJumpAfterLaterOnes)
{
    const struct
    {
        const char* name;
        int numPrepares;
        float inputDbAfterOneStep;
        float outputDbAfterOneStep;
    } cases[] = {
        { "first prepare glides from 0 dB", 1, -22.0f / rampSteps, 22.0f / rampSteps },
        { "later prepare jumps to the targets", 2, -22.0f, 22.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Distortion stage;

        for (int prepareIndex = 0; prepareIndex < c.numPrepares; ++prepareIndex)
        {
            prepare (stage);
            configure (stage, stage2, true);

            // A block of 100 zeros runs only between prepares, so the second prepare finds the
            // gains part way through their glide and must still leave them at their targets.
            if (prepareIndex + 1 < c.numPrepares)
                processMono (stage, std::vector<float> (100, 0.0f));
        }

        // A one-sample block steps each smoother once; after a single prepare, the input gain
        // stands at -22/882, about -0.02494 dB.
        processMono (stage, { 0.0f });
        EXPECT_NEAR (stage.inputGainDb.getCurrentValue(), c.inputDbAfterOneStep, 1e-5f);
        EXPECT_NEAR (stage.outputGainDb.getCurrentValue(), c.outputDbAfterOneStep, 1e-5f);
    }
}

TEST (TirDistortion, TwoChannelsAdvanceTheSharedSmoothersTwiceAsFast)
{
    // A loud sample shows where the gains stand: the clip depends on the input gain.
    Distortion settled;
    configure (settled, stage2, true);
    prepare (settled);
    // Configured before its only prepare, this stage has its gains at their targets at once, so
    // its output for 5.0 is the fully settled reference.
    const auto settledOutput = processMono (settled, { 5.0f })[0];

    Distortion stage;
    prepare (stage);
    configure (stage, stage2, true);

    // 441 samples on each of two channels: a full ramp of 882 steps.
    std::vector<float> left (441, 5.0f), right (441, 5.0f);
    // The two channels share one pair of smoothers. Each of the 441 samples on each channel steps
    // them, 882 steps in all, which is one full ramp.
    processStereo (stage, left, right);

    EXPECT_FALSE (stage.inputGainDb.isSmoothing());
    EXPECT_EQ (stage.inputGainDb.getCurrentValue(), -22.0f);
    EXPECT_EQ (stage.outputGainDb.getCurrentValue(), 22.0f);

    // Channel 1 carries on where channel 0 stopped, so it ends at the settled value while
    // channel 0 ended half way.
    EXPECT_EQ (right.back(), settledOutput);
    // The left channel's last sample came at step 441, about half way along the ramp, so its clip
    // is still clearly below the settled value.
    EXPECT_LT (left.back(), settledOutput - 0.1f);
}

TEST (TirDistortion, GainsSwitchedOffLeaveTheirSmoothersAlone)
{
    Distortion stage;
    prepare (stage);
    configure (stage, stage2, false);
    // Prepare followed by configure has started a glide, and with the gains off, 5000 samples of
    // processing must not step it.
    ASSERT_TRUE (stage.inputGainDb.isSmoothing());

    const auto input = sweep (-1.0f, 1.0f, 5000);
    const auto output = processMono (stage, input);

    EXPECT_EQ (stage.inputGainDb.getCurrentValue(), 0.0f);
    EXPECT_EQ (stage.outputGainDb.getCurrentValue(), 0.0f);
    EXPECT_TRUE (stage.inputGainDb.isSmoothing());
    // With no gain applied, the last input of 1.0 must give stage 2's shaper value from the first
    // test.
    EXPECT_FLOAT_EQ (output.back(), 0.96952748f); // the shaper's value for 1
}

TEST (TirDistortion, BypassedContextsAndEmptyBlocksChangeNothing)
{
    const struct
    {
        const char* name;
        size_t numSamples;
        bool bypassed;
    } cases[] = { { "bypassed", 64, true }, { "empty", 0, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Distortion stage;
        prepare (stage);
        configure (stage, stage1, true);

        // numSamples + 2 keeps sweep's count at least 2 even for the empty case; the block then
        // keeps only the first numSamples values.
        const auto input = sweep (-2.0f, 2.0f, (int) c.numSamples + 2);
        const std::vector<float> block (input.begin(), input.begin() + (long) c.numSamples);

        EXPECT_TRUE (bitIdentical (processMono (stage, block, c.bypassed), block));
        // Neither a bypassed block nor an empty one may step the smoothers, even though configure
        // has just started a glide.
        EXPECT_EQ (stage.inputGainDb.getCurrentValue(), 0.0f);
        EXPECT_EQ (stage.outputGainDb.getCurrentValue(), 0.0f);
    }
}

TEST (TirDistortion, ModesWithoutACurveLeaveTheStageLinear)
{
    // Negative, skipped and out-of-range mode numbers must all return the input bit for bit, even
    // with a threshold as low as 0.01.
    for (const auto mode : { -1, 1, 2, 5, 7, 100 })
    {
        SCOPED_TRACE (testing::Message() << "mode " << mode);
        Distortion stage;
        configure (stage, { "other", mode, 0.01f, 1.0f, -60.0f }, false);
        prepare (stage);

        const auto input = sweep (-10.0f, 10.0f, 41);
        EXPECT_TRUE (bitIdentical (processMono (stage, input), input));
    }
}

TEST (TirDistortion, CeilingAtOrBelowTheThresholdStaysFiniteAndBounded)
{
    const struct
    {
        const char* name;
        StageSettings settings;
        // For the negative ceiling the bound is 0, so every output must be exactly ±0. For mode 0
        // the bound is mode0Ceiling, whatever the threshold.
        float bound;
    } cases[] = {
        { "mode 6, ceiling below threshold", { "", 6, 0.5f, 0.3f, -100.0f }, 0.3f },
        { "mode 6, ceiling equal to threshold", { "", 6, 0.5f, 0.5f, -60.0f }, 0.5f },
        { "mode 6, ceiling just above threshold", { "", 6, 0.5f, 0.50000006f, -60.0f }, 0.50000006f },
        { "mode 6, ceiling of 1 at threshold 1", { "", 6, 1.0f, 1.0f, -60.0f }, 1.0f },
        { "mode 6, negative ceiling", { "", 6, 0.5f, -1.0f, -60.0f }, 0.0f },
        { "mode 0, threshold above its ceiling", { "", 0, 3.0f, 1.0f, -100.0f }, Distortion::mode0Ceiling },
        { "mode 0, threshold at its ceiling",
          { "", 0, Distortion::mode0Ceiling, 1.0f, -100.0f },
          Distortion::mode0Ceiling },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Distortion stage;
        configure (stage, c.settings, false);
        prepare (stage);

        // The 4001 points from -100 to 100 go in ascending order, which the monotonicity check
        // below depends on.
        const auto output = processMono (stage, sweep (-100.0f, 100.0f, 4001));

        for (size_t i = 0; i < output.size(); ++i)
        {
            ASSERT_TRUE (std::isfinite (output[i])) << "at sample " << i;
            ASSERT_LE (std::abs (output[i]), c.bound) << "at sample " << i;

            // Without a rectified term the curve never turns back.
            if (c.settings.rectifiedLevelDb <= -100.0f && i > 0)
            {
                ASSERT_GE (output[i], output[i - 1]) << "at sample " << i;
            }
        }
    }
}

TEST (TirDistortion, ReusedGainConversionsLeaveEveryOutputBitUnchanged)
{
    // Sample by sample with a fresh decibel conversion each time, as the stage is defined; the
    // stage itself converts a gain again only when its decibel value changes.
    const auto reference = [] (Distortion& stage, std::vector<float>& left, std::vector<float>& right)
    {
        // Runs all of left and then all of right through one set of smoothers, the same order in
        // which the two-channel test shows the stage stepping them.
        for (auto* channel : { &left, &right })
        {
            for (auto& sample : *channel)
            {
                const auto x = sample;
                // A gain's smoother is stepped only when that gain is on, which matches the stage
                // leaving switched-off smoothers alone.
                const auto driven =
                    stage.useInputGain ? x * Distortion::dbToGain (stage.inputGainDb.getNextValue()) : x;
                auto y = stage.shaper() (driven);
                // The dry signal is mixed in before the output gain, so the output gain scales
                // both dry and wet.
                y = y * stage.mixProportion + x * (1.0f - stage.mixProportion);

                if (stage.useOutputGain)
                    y *= Distortion::dbToGain (stage.outputGainDb.getNextValue());

                sample = y;
            }
        }
    };

    for (const auto* settings : { &stage1, &stage2, &stage3 })
    {
        for (const auto mix : { 1.0f, 0.3f })
        {
            SCOPED_TRACE (testing::Message() << settings->name << ", mix " << mix);
            Distortion real;
            prepare (real);
            // The copy is taken right after prepare, so the stage and the reference start from the
            // same smoother state.
            auto expected = real;

            // Each block is 200 samples on each of two channels, which is 400 smoother steps, so
            // the first 882-step glide ends during block 2 and blocks 3 to 5 run with the gains
            // settled.
            for (int block = 0; block < 12; ++block)
            {
                // A new target in block 6 starts a second glide.
                for (auto* stage : { &real, &expected })
                {
                    // Both stages receive the same configure and target calls in the same order
                    // every block, so any glide these calls start is the same for both.
                    configure (*stage, *settings, true);
                    stage->mixProportion = mix;

                    if (block >= 6)
                        stage->outputGainDb.setTargetValue (20.0f);
                }

                auto left = sweep (-3.0f, 3.0f, 200), right = sweep (0.5f, -0.5f, 200);
                auto expectedLeft = left, expectedRight = right;

                processStereo (real, left, right);
                reference (expected, expectedLeft, expectedRight);

                ASSERT_TRUE (bitIdentical (left, expectedLeft)) << "block " << block;
                ASSERT_TRUE (bitIdentical (right, expectedRight)) << "block " << block;
            }

            // The smoothers must also end in the same place, not just the samples.
            EXPECT_EQ (real.outputGainDb.getCurrentValue(), expected.outputGainDb.getCurrentValue());
        }
    }
}

TEST (TirDistortion, SettledGainsTakeTheSameArithmeticForEverySampleFourAtATime)
{
    // With settled gains the stage shapes several samples at once. Every bit must be what the
    // stage gives one sample at a time, for the values where shortcuts go wrong: signed zeros,
    // flushed and tiny values, the thresholds and the limits, infinities and NaN.
    const float threshold = 0.2f;
    std::vector<float> inputs { 0.0f,
                                -0.0f,
                                1.0e-40f,
                                -1.0e-40f,
                                1.0e-8f,
                                threshold,
                                -threshold,
                                0.2000001f,
                                0.1999999f,
                                1.0f,
                                -1.0f,
                                4.999f,
                                5.0f,
                                -5.0f,
                                5.001f,
                                120.0f,
                                -120.0f,
                                std::numeric_limits<float>::infinity(),
                                -std::numeric_limits<float>::infinity(),
                                std::numeric_limits<float>::quiet_NaN() };

    // The amplitude (i % 7) × 0.9 goes up to 5.4, so some of these values pass the ±5 limit, and
    // every seventh one is a zero.
    for (int i = 0; i < 333; ++i)
        inputs.push_back (std::sin ((float) i * 0.37f) * (float) (i % 7) * 0.9f);

    struct Case
    {
        int mode;
        float clipThreshold, clipCeiling;
        bool useGains;
        float mix;
    };

    // The cases cover the gains on and off, dry mixes, a ceiling below its threshold, a negative
    // ceiling and mode 3, which has no curve.
    const Case cases[] = {
        { 0, 0.01f, 1.0f, true, 1.0f },       { 0, 0.2f, 1.0f, true, 0.3f }, { 0, 1.0f, 1.0f, false, 1.0f },
        { 6, 0.23f, 1.9952623f, true, 1.0f }, { 6, 0.5f, 0.4f, true, 1.0f }, { 6, 0.5f, -1.0f, false, 0.7f },
        { 3, 0.2f, 1.0f, true, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.mode << ", threshold " << c.clipThreshold << ", ceiling "
                                         << c.clipCeiling << (c.useGains ? ", gains" : "") << ", mix " << c.mix);
        Distortion stage;
        configure (stage, { "case", c.mode, c.clipThreshold, c.clipCeiling, -50.0f }, c.useGains);
        stage.mixProportion = c.mix;
        prepare (stage);

        // Past the glide of the first preparation, so that the gains stand still.
        std::vector<float> warmUp ((size_t) rampSteps + 10, 0.0f);
        // rampSteps + 10 zeros carry the first-prepare glide past its end, so the asserts below
        // hold.
        processMono (stage, warmUp);
        ASSERT_FALSE (stage.inputGainDb.isSmoothing());
        ASSERT_FALSE (stage.outputGainDb.isSmoothing());

        // One sample at a time, as the stage is defined.
        std::vector<float> expected;
        const auto curve = stage.shaper();
        // Using the targets is valid only because both smoothers have stopped, as the asserts
        // above check.
        const auto inputGain = Distortion::dbToGain (stage.inputGainDb.getTargetValue());
        const auto outputGain = Distortion::dbToGain (stage.outputGainDb.getTargetValue());

        for (const auto x : inputs)
        {
            auto y = curve (c.useGains ? x * inputGain : x);
            y = y * c.mix + x * (1.0f - c.mix);
            expected.push_back (c.useGains ? y * outputGain : y);
        }

        // Lengths that leave every possible remainder after the groups of four.
        for (const size_t length : { inputs.size(), inputs.size() - 1, inputs.size() - 2, inputs.size() - 3 })
        {
            // All four lengths run on the same stage one after another; with the gains settled, an
            // earlier run does not change the values a later one expects.
            const std::vector<float> in (inputs.begin(), inputs.begin() + (long) length);
            const std::vector<float> want (expected.begin(), expected.begin() + (long) length);
            EXPECT_TRUE (bitIdentical (processMono (stage, in), want)) << length;
        }
    }
}
