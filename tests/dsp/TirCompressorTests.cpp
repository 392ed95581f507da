#include "dsp/TirCompressor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using Compressor = TirCompressor<float>;

constexpr double oversampledRate = 88200.0;
constexpr int rampSteps = 882; // 10 ms at 88.2 kHz

// Time constants at 88.2 kHz for the attack of 20 ms and the release of 120 ms used below.
constexpr double attack20msCoeff = 0.00056673278;
constexpr double release120msCoeff = 0.000094477776;

// Ratio 5.5 with the unit's 17.5 dB knee, for an overshoot of 0 dB.
constexpr float kneeCentreTargetDb = -1.7897726f;

struct Settings
{
    float thresholdDb = 0.0f;
    float ratio = 1.0f;
    float attackSeconds = 0.02f;
    float releaseSeconds = 0.12f;
    float outputGainDb = 0.0f;
};

juce::dsp::ProcessSpec specAt (double rate) { return { rate, 4096u, 2u }; }

// The processor's per-block calls, in its order.
void apply (Compressor& compressor, const Settings& settings)
{
    compressor.setThreshold (settings.thresholdDb);
    compressor.setRatio (settings.ratio);
    compressor.setRelease (settings.releaseSeconds);
    compressor.setAttack (settings.attackSeconds);
    compressor.setKnee (17.5f);
    compressor.setOutputGain (settings.outputGainDb);
}

void prepareLikeProcessor (Compressor& compressor, double rate = oversampledRate)
{
    compressor.setRampDurationSeconds (0.01);
    compressor.prepare (specAt (rate));
}

// Settings made before the preparation, so that every control already stands at its value.
Compressor settledCompressor (const Settings& settings)
{
    Compressor compressor;
    apply (compressor, settings);
    prepareLikeProcessor (compressor);
    return compressor;
}

std::vector<float> gainsFor (Compressor& compressor, const std::vector<float>& sidechain, int channel = 0)
{
    std::vector<float> gains (sidechain.size(), -1.0f);
    compressor.getGainFromSidechainSignal (sidechain.data(), gains.data(), (int) sidechain.size(), channel);
    return gains;
}

bool bitIdentical (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0);
}

float dbToGain (float db) { return std::pow (10.0f, db * 0.05f); }
} // namespace

//==============================================================================
TEST (TirCompressor, TimeConstantsFollowTheRateAndTheStoredTimes)
{
    struct Case
    {
        const char* name;
        double rate;
        float seconds;
        bool isAttack;
        bool setBeforePrepare;
        double expected;
        double relativeTolerance;
    };

    const Case cases[] = {
        { "attack 20 ms, set before prepare", oversampledRate, 0.02f, true, true, attack20msCoeff, 1e-8 },
        { "attack 20 ms, set after prepare", oversampledRate, 0.02f, true, false, attack20msCoeff, 1e-8 },
        { "release 120 ms, set before prepare", oversampledRate, 0.12f, false, true, release120msCoeff, 1e-8 },
        { "release 120 ms, set after prepare", oversampledRate, 0.12f, false, false, release120msCoeff, 1e-8 },
        { "release 1 s at 176.4 kHz", 176400.0, 1.0f, false, false, 0.0000057, 1e-2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Compressor compressor;

        const auto setTime = [&]
        {
            if (c.isAttack)
                compressor.setAttack (c.seconds);
            else
                compressor.setRelease (c.seconds);
        };

        if (c.setBeforePrepare)
            setTime();

        prepareLikeProcessor (compressor, c.rate);

        if (! c.setBeforePrepare)
            setTime();

        const auto actual = c.isAttack ? compressor.attackCoeff : compressor.releaseCoeff;
        EXPECT_NEAR (actual, c.expected, c.expected * c.relativeTolerance);
    }
}

TEST (TirCompressor, SoftKneeTargetsForRatio5point5)
{
    struct Case
    {
        float overshootDb;
        float expectedTargetDb;
    };

    const Case cases[] = {
        { -20.0f, 0.0f }, // well below the knee
        { -8.75f, 0.0f }, // exactly at the knee's start
        { 0.0f, kneeCentreTargetDb },
        { 4.0f, -3.800162f },
        { 8.75f, -7.1590905f }, // exactly at the knee's end, still the knee piece
        { 20.0f, -16.363636f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "overshoot " << c.overshootDb << " dB");

        // A side-chain sample of 1 reads exactly 0 dB, so the threshold sets the overshoot; an
        // attack of 0 s gives a coefficient of 1, so one sample moves the envelope onto the target.
        auto compressor = settledCompressor ({ -c.overshootDb, 5.5f, 0.0f, 0.12f, 0.0f });
        EXPECT_FLOAT_EQ (compressor.slope, -0.8181818f);
        EXPECT_EQ (compressor.attackCoeff, 1.0);

        const auto gains = gainsFor (compressor, { 1.0f });

        // The worked values are single-precision results printed to 8 digits, which pins each
        // one to a single float: exact equality also checks the order of the knee's products.
        EXPECT_EQ (compressor.envelopeDb[0], c.expectedTargetDb);
        EXPECT_EQ (gains[0], dbToGain (c.expectedTargetDb));
    }
}

TEST (TirCompressor, RatioOfOneNeverCompressesAndTheGainIsTheOutputGainAlone)
{
    struct Case
    {
        float outputGainDb;
        float expectedGain;
    };

    const Case cases[] = {
        { 0.0f, 1.0f }, { -20.0f, 0.1f }, { 6.0f, 1.9952623f }, { -100.0f, 0.0f }, { -120.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "output gain " << c.outputGainDb << " dB");
        auto compressor = settledCompressor ({ -40.0f, 1.0f, 0.0f, 0.12f, c.outputGainDb });
        compressor.envelopeDb[0] = -6.0f; // left over from an earlier, higher ratio

        // A long loud block: the target stays 0, so the envelope decays to 0 at the release rate.
        const auto gains = gainsFor (compressor, std::vector<float> (200000, 1.0f));

        EXPECT_NEAR (compressor.envelopeDb[0], 0.0f, 1e-6f);
        EXPECT_LE (gains.front(), gains.back());

        if (c.expectedGain == 0.0f)
        {
            EXPECT_EQ (gains.back(), 0.0f) << "at or below -100 dB the gain is exactly 0";
        }
        else
        {
            EXPECT_NEAR (gains.back(), c.expectedGain, c.expectedGain * 1e-5f);
        }
    }
}

TEST (TirCompressor, SilenceNotANumberAndNegativeZeroReadAsSilence)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> silence (64, 0.0f);

    auto reference = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });
    reference.envelopeDb[0] = -10.0f;
    const auto referenceGains = gainsFor (reference, silence);

    // The release coefficient moves the envelope towards the silent target of 0.
    auto oneStep = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });
    oneStep.envelopeDb[0] = -10.0f;
    gainsFor (oneStep, { 0.0f });
    EXPECT_FLOAT_EQ (oneStep.envelopeDb[0], (float) (-10.0 + 10.0 * release120msCoeff));

    const struct
    {
        const char* name;
        float sample;
    } cases[] = { { "not a number", nan }, { "negative zero", -0.0f } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto compressor = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });
        compressor.envelopeDb[0] = -10.0f;

        EXPECT_TRUE (bitIdentical (gainsFor (compressor, std::vector<float> (64, c.sample)), referenceGains));
        EXPECT_EQ (compressor.envelopeDb[0], reference.envelopeDb[0]);
    }
}

TEST (TirCompressor, SilenceSitsBelowTheKneeDownToAThresholdOfMinus91point25)
{
    const struct
    {
        float thresholdDb;
        bool expectReduction;
    } cases[] = { { 0.0f, false }, { -91.25f, false }, { -95.0f, true } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "threshold " << c.thresholdDb << " dB");
        auto compressor = settledCompressor ({ c.thresholdDb, 5.5f, 0.0f, 0.12f, 0.0f });
        const auto gains = gainsFor (compressor, std::vector<float> (16, 0.0f));

        if (c.expectReduction)
        {
            EXPECT_LT (compressor.envelopeDb[0], 0.0f);
            EXPECT_LT (gains.back(), 1.0f);
        }
        else
        {
            EXPECT_EQ (compressor.envelopeDb[0], 0.0f);
            EXPECT_EQ (gains.back(), 1.0f);
        }
    }
}

TEST (TirCompressor, AttackWhenMoreReductionIsWantedReleaseOtherwise)
{
    struct Case
    {
        const char* name;
        float startDb;
        float sample;
        float targetDb; // what the sample gives at a threshold of -20 dB and ratio 5.5
        double expectedCoeff;
    };

    const Case cases[] = {
        { "target below the envelope", 0.0f, 1.0f, -16.363636f, attack20msCoeff },
        { "target above the envelope", -20.0f, 1.0f, -16.363636f, release120msCoeff },
        { "silence releases", -5.0f, 0.0f, 0.0f, release120msCoeff },
        { "target equal to the envelope", 0.0f, 0.0f, 0.0f, release120msCoeff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto compressor = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });
        compressor.envelopeDb[0] = c.startDb;

        gainsFor (compressor, { c.sample });

        const auto difference = c.targetDb - c.startDb;
        EXPECT_FLOAT_EQ (compressor.envelopeDb[0], (float) (c.startDb + difference * c.expectedCoeff));

        if (difference == 0.0f)
        {
            EXPECT_EQ (compressor.envelopeDb[0], c.startDb);
        }
    }
}

TEST (TirCompressor, ChannelsKeepTheirOwnEnvelopes)
{
    auto compressor = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });

    for (int block = 0; block < 4; ++block)
    {
        gainsFor (compressor, std::vector<float> (512, 1.0f), 0);
        const auto quietGains = gainsFor (compressor, std::vector<float> (512, 0.0f), 1);

        for (auto gain : quietGains)
            ASSERT_EQ (gain, 1.0f);
    }

    EXPECT_LT (compressor.envelopeDb[0], -1.0f);
    EXPECT_EQ (compressor.envelopeDb[1], 0.0f);

    // The highest channel index is a channel like any other.
    gainsFor (compressor, std::vector<float> (512, 1.0f), Compressor::maxChannels - 1);
    EXPECT_LT (compressor.envelopeDb[Compressor::maxChannels - 1], -1.0f);
    EXPECT_EQ (compressor.envelopeDb[1], 0.0f);
}

TEST (TirCompressor, CallsThatCannotProduceGainsChangeNothing)
{
    const struct
    {
        const char* name;
        int numSamples;
        int channel;
    } cases[] = {
        { "count 0", 0, 0 },
        { "negative count", -5, 0 },
        { "channel below 0", 8, -1 },
        { "channel past the last", 8, Compressor::maxChannels },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Compressor compressor;
        prepareLikeProcessor (compressor);
        apply (compressor, { -20.0f, 5.5f, 0.02f, 0.12f, -6.0f }); // output gain now ramping
        compressor.envelopeDb[0] = -3.0f;

        const std::vector<float> sidechain (8, 1.0f);
        std::vector<float> gains (8, 42.0f);
        compressor.getGainFromSidechainSignal (sidechain.data(), gains.data(), c.numSamples, c.channel);

        for (auto gain : gains)
            EXPECT_EQ (gain, 42.0f);

        EXPECT_EQ (compressor.envelopeDb[0], -3.0f);
        EXPECT_EQ (compressor.outputGainDb.getCurrentValue(), 0.0f);
        EXPECT_TRUE (compressor.outputGainDb.isSmoothing());
    }
}

TEST (TirCompressor, InfiniteSidechainSamplesLeaveTheEnvelopeFinite)
{
    const auto infinity = std::numeric_limits<float>::infinity();

    for (const auto ratio : { 1.0f, 5.5f, 20.0f })
    {
        SCOPED_TRACE (testing::Message() << "ratio " << ratio);
        auto compressor = settledCompressor ({ -20.0f, ratio, 0.0f, 0.12f, 0.0f });

        const auto loudGains = gainsFor (compressor, { infinity, -infinity, 1.0f });
        const auto afterwards = gainsFor (compressor, std::vector<float> (1000, 0.0f));

        for (auto gain : loudGains)
            EXPECT_TRUE (std::isfinite (gain));

        EXPECT_TRUE (std::isfinite (compressor.envelopeDb[0]));
        EXPECT_LE (compressor.envelopeDb[0], 0.0f);
        EXPECT_TRUE (std::isfinite (afterwards.back()));
        EXPECT_GE (afterwards.back(), afterwards.front()) << "silence releases the reduction again";
    }
}

TEST (TirCompressor, ZeroKneeWidthGivesAFiniteHardKnee)
{
    // Before any setKnee the knee has no width; a level exactly at the threshold must not divide
    // 0 by 0 into the envelope.
    Compressor compressor;
    compressor.setThreshold (-100.0f);
    compressor.setRatio (4.0f);
    compressor.setAttack (0.0f);
    prepareLikeProcessor (compressor);

    const auto gains = gainsFor (compressor, { 0.0f, 1.0f, 0.0f });

    EXPECT_EQ (gains[0], 1.0f);
    EXPECT_FLOAT_EQ (gains[1], dbToGain (-75.0f)); // slope -0.75 over 100 dB
    EXPECT_TRUE (std::isfinite (compressor.envelopeDb[0]));
}

TEST (TirCompressor, TwoChannelsShareTheSmoothersStepByStep)
{
    // While the output gain glides, channel 1 continues the ramp where channel 0 left it: the
    // curves of 2 x 300 samples equal those of one 600-sample call.
    const Settings settings { -40.0f, 1.0f, 0.02f, 0.12f, -20.0f };

    Compressor single, stereo;

    for (auto* compressor : { &single, &stereo })
    {
        prepareLikeProcessor (*compressor);
        apply (*compressor, settings);
    }

    const auto whole = gainsFor (single, std::vector<float> (600, 0.5f), 0);

    auto split = gainsFor (stereo, std::vector<float> (300, 0.5f), 0);
    const auto second = gainsFor (stereo, std::vector<float> (300, 0.5f), 1);
    split.insert (split.end(), second.begin(), second.end());

    EXPECT_TRUE (bitIdentical (split, whole));
    EXPECT_EQ (stereo.outputGainDb.getCurrentValue(), single.outputGainDb.getCurrentValue());
    EXPECT_LT (whole.back(), whole.front());
}

TEST (TirCompressor, ControlsGlideAfterTheFirstPrepareAndJumpAfterLaterOnes)
{
    // Threshold 0 and a side-chain of 1 put the overshoot at 0 dB, so the envelope (attack 0 s,
    // coefficient 1) shows the knee's own target, which grows with the gliding knee width.
    const Settings settings { 0.0f, 5.5f, 0.0f, 0.12f, -20.0f };

    const struct
    {
        const char* name;
        int numPrepares;
        float firstEnvelopeDb;
        float firstOutputGainDb;
    } cases[] = {
        { "first prepare glides from 0", 1, kneeCentreTargetDb / rampSteps, -20.0f / rampSteps },
        { "later prepare jumps to the targets", 2, kneeCentreTargetDb, -20.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Compressor compressor;

        for (int prepareIndex = 0; prepareIndex < c.numPrepares; ++prepareIndex)
        {
            prepareLikeProcessor (compressor);
            apply (compressor, settings);
            // Some ramp steps before the next preparation: the ramp must not resume after it.
            if (prepareIndex + 1 < c.numPrepares)
                gainsFor (compressor, std::vector<float> (100, 1.0f));
        }

        const auto gains = gainsFor (compressor, { 1.0f });
        EXPECT_NEAR (compressor.envelopeDb[0], c.firstEnvelopeDb, 1e-6f);
        EXPECT_NEAR (compressor.outputGainDb.getCurrentValue(), c.firstOutputGainDb, 1e-5f);
        EXPECT_FLOAT_EQ (gains[0], dbToGain (compressor.outputGainDb.getCurrentValue() + compressor.envelopeDb[0]));

        // After one ramp length every control stands at its target.
        gainsFor (compressor, std::vector<float> (rampSteps - 1, 1.0f));
        EXPECT_FALSE (compressor.kneeWidthDb.isSmoothing());
        EXPECT_EQ (compressor.kneeWidthDb.getCurrentValue(), 17.5f);
        EXPECT_EQ (compressor.halfKneeDb.getCurrentValue(), 8.75f);
        EXPECT_EQ (compressor.outputGainDb.getCurrentValue(), -20.0f);
        EXPECT_FLOAT_EQ (compressor.envelopeDb[0], kneeCentreTargetDb);
    }
}

TEST (TirCompressor, EnvelopeSurvivesPreparation)
{
    auto compressor = settledCompressor ({ -20.0f, 5.5f, 0.02f, 0.12f, 0.0f });
    gainsFor (compressor, std::vector<float> (2000, 1.0f));
    const auto before = compressor.envelopeDb[0];
    ASSERT_LT (before, -1.0f);

    prepareLikeProcessor (compressor, 176400.0);

    EXPECT_EQ (compressor.envelopeDb[0], before);
    EXPECT_EQ (compressor.sampleRate, 176400.0);
}

//==============================================================================
namespace
{
// The gain computer sample by sample, straight from the unit's algorithm and without any of the
// shortcuts (settled controls read once, samples below the knee skipping the logarithm, repeated
// decibel values reusing their gain, the work split into passes). The real one must match it bit
// for bit, gains, envelope and smoothers alike.
void referenceGains (Compressor& c, const float* sidechain, float* gains, int numSamples, int channel)
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = sidechain[i];
        const auto magnitude = std::isinf (x) ? std::numeric_limits<float>::max() : std::abs (x);
        const auto level = magnitude > 0.0f ? std::max (20.0f * std::log10 (magnitude), -100.0f) : -100.0f;

        const auto threshold = c.thresholdDb.getNextValue();
        const auto width = c.kneeWidthDb.getNextValue();
        const auto halfWidth = c.halfKneeDb.getNextValue();
        const auto overshoot = level - threshold;

        float target;

        if (overshoot <= -halfWidth)
            target = 0.0f;
        else if (overshoot <= halfWidth)
            target = width > 0.0f ? c.slope * 0.5f * ((overshoot + halfWidth) * (overshoot + halfWidth)) / width : 0.0f;
        else
            target = c.slope * overshoot;

        auto& envelope = c.envelopeDb[(size_t) channel];
        const auto difference = target - envelope;
        envelope =
            (float) ((double) envelope + (double) difference * (difference < 0.0f ? c.attackCoeff : c.releaseCoeff));

        const auto total = c.outputGainDb.getNextValue() + envelope;
        gains[i] = total > -100.0f ? std::pow (10.0f, total * 0.05f) : 0.0f;
    }
}

bool sameSmoother (const juce::SmoothedValue<float>& a, const juce::SmoothedValue<float>& b)
{
    return a.getCurrentValue() == b.getCurrentValue() && a.getTargetValue() == b.getTargetValue()
           && a.isSmoothing() == b.isSmoothing();
}

// Magnitudes packed around the start of the knee, a few units in the last place apart, alone
// (the envelope then stays near 0, where the knee's tiniest targets still move it) or mixed with
// noise, silence, NaN, infinities and tiny values.
std::vector<float> probeSignal (float thresholdDb, size_t numSamples, unsigned seed, bool kneeEdgeOnly)
{
    const auto kneeStart = std::pow (10.0f, (thresholdDb - 8.75f) / 20.0f);
    std::vector<float> signal (numSamples);
    auto state = seed;

    for (size_t i = 0; i < numSamples; ++i)
    {
        if (kneeEdgeOnly)
        {
            signal[i] = kneeStart * (1.0f + (float) ((int) i - (int) numSamples / 2) * 2.0e-7f);
            continue;
        }

        state = state * 1664525u + 1013904223u;
        const auto noise = (float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f;
        const auto sign = (state & 1u) != 0 ? 1.0f : -1.0f;

        switch (i % 8)
        {
            case 0:
                signal[i] = sign * kneeStart * (1.0f + (float) ((int) (i % 4001) - 2000) * 1.0e-7f);
                break;
            case 1:
                signal[i] = sign * kneeStart * (1.0f + noise * 0.01f);
                break;
            case 2:
                signal[i] = noise;
                break;
            case 3:
                signal[i] = noise * 0.01f;
                break;
            case 4:
                signal[i] = i % 64 == 4 ? std::numeric_limits<float>::quiet_NaN() : 0.0f;
                break;
            case 5:
                signal[i] = i % 128 == 5 ? std::numeric_limits<float>::infinity() : 1.0e-30f * noise;
                break;
            default:
                signal[i] = noise * std::pow (10.0f, -3.0f * std::abs (noise));
                break;
        }
    }

    return signal;
}
struct OracleCase
{
    float thresholdDb;
    float ratio;
    float attackSeconds;
    float outputGainDb;
};

// Runs blocks through the real gain computer and the reference side by side: the first blocks
// glide from construction, later ones run settled, and a change of settings half way glides
// again. Consecutive blocks alternate between channels 0 and 1.
void expectSameAsReference (const OracleCase& c, double rate, int blockSize, bool kneeEdgeOnly)
{
    Compressor real;
    prepareLikeProcessor (real, rate);
    auto reference = real;

    const auto signal = probeSignal (c.thresholdDb, 6000, 7u, kneeEdgeOnly);
    std::vector<float> realGains ((size_t) blockSize), expectedGains ((size_t) blockSize);
    size_t block = 0;

    for (size_t start = 0; start + (size_t) blockSize <= signal.size(); start += (size_t) blockSize, ++block)
    {
        const auto changed = start >= signal.size() / 2;
        const Settings settings { c.thresholdDb - (changed ? 3.0f : 0.0f), c.ratio, c.attackSeconds, 0.12f,
                                  c.outputGainDb + (changed ? 1.0f : 0.0f) };

        for (auto* compressor : { &real, &reference })
            apply (*compressor, settings);

        const auto channel = (int) (block % 2);
        real.getGainFromSidechainSignal (signal.data() + start, realGains.data(), blockSize, channel);
        referenceGains (reference, signal.data() + start, expectedGains.data(), blockSize, channel);

        ASSERT_TRUE (bitIdentical (realGains, expectedGains)) << "block " << block;
        ASSERT_EQ (real.envelopeDb[(size_t) channel], reference.envelopeDb[(size_t) channel]) << "block " << block;
        ASSERT_TRUE (sameSmoother (real.thresholdDb, reference.thresholdDb));
        ASSERT_TRUE (sameSmoother (real.kneeWidthDb, reference.kneeWidthDb));
        ASSERT_TRUE (sameSmoother (real.halfKneeDb, reference.halfKneeDb));
        ASSERT_TRUE (sameSmoother (real.outputGainDb, reference.outputGainDb));
    }
}
} // namespace

TEST (TirCompressor, ShortcutsLeaveEveryOutputBitUnchanged)
{
    // Thresholds around the silence floor check where the shortcut for quiet samples must stay
    // off; a threshold of 12 dB with -100 dB output gain keeps every gain at exactly 0.
    const OracleCase cases[] = {
        { -24.0f, 4.0f, 0.01f, 0.0f },   { 0.0f, 5.5f, 0.0005f, -6.0f }, { -60.0f, 20.0f, 0.05f, 3.0f },
        { -91.25f, 2.0f, 0.01f, 0.0f },  { -91.0f, 2.0f, 0.01f, 0.0f },  { -99.99f, 3.0f, 0.01f, 0.0f },
        { 12.0f, 1.0f, 0.01f, -100.0f }, { -30.0f, 1.5f, 0.0f, -20.0f },
    };

    for (const auto& c : cases)
        for (const auto rate : { 44100.0, 176400.0 })
            for (const int blockSize : { 1, 37, 1024 })
                for (const bool kneeEdgeOnly : { false, true })
                {
                    SCOPED_TRACE (testing::Message()
                                  << "threshold " << c.thresholdDb << ", ratio " << c.ratio << ", " << rate
                                  << " Hz, blocks of " << blockSize << (kneeEdgeOnly ? ", knee edge" : ", mixed"));
                    expectSameAsReference (c, rate, blockSize, kneeEdgeOnly);
                }
}
