#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cmath>
#include <limits>

/*  Feed-forward gain computer of the optical-style compressor.

    It never touches the audio: for one channel of side-chain samples it writes one linear gain per
    sample, which the chain multiplies into the audio. The level detector works on every single
    sample, the soft knee and the attack/release envelope live in the decibel domain, and the output
    gain is added to the curve before it becomes linear.

    The four smoothers and the times are shared by all channels, so every channel's call advances
    them once per sample; only the envelope is kept per channel.

    The settings are plain members written once per block by the processor through the setters;
    they are public so that the chain can take values from outputGainDb for its meter, and so that
    tests and benchmarks can look at them.
*/
template <typename SampleType>
class TirCompressor
{
public:
    static constexpr int maxChannels = 24;

    TirCompressor() = default;

    //==============================================================================
    /** The new length reaches the smoothers at the next prepare(). */
    void setRampDurationSeconds (double newDurationSeconds) noexcept { rampDurationSeconds = newDurationSeconds; }

    /** Takes the (oversampled) rate, recomputes both time constants and ends every ramp. The
        envelopes carry over: a change of oversampling must not release a compressed signal. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;
        attackCoeff = coefficientFor (attackSeconds);
        releaseCoeff = coefficientFor (releaseSeconds);

        const auto steps = (int) std::floor (rampDurationSeconds * sampleRate);

        for (auto* smoother : { &outputGainDb, &thresholdDb, &kneeWidthDb, &halfKneeDb })
            smoother->reset (steps);
    }

    //==============================================================================
    void setThreshold (SampleType newThresholdDb) noexcept { thresholdDb.setTargetValue (newThresholdDb); }

    void setRatio (SampleType newRatio) noexcept { slope = SampleType (1) / newRatio - SampleType (1); }

    void setAttack (SampleType newAttackSeconds) noexcept
    {
        attackSeconds = newAttackSeconds;
        attackCoeff = coefficientFor (attackSeconds);
    }

    void setRelease (SampleType newReleaseSeconds) noexcept
    {
        releaseSeconds = newReleaseSeconds;
        releaseCoeff = coefficientFor (releaseSeconds);
    }

    void setKnee (SampleType newWidthDb) noexcept
    {
        kneeWidthDb.setTargetValue (newWidthDb);
        halfKneeDb.setTargetValue (newWidthDb / SampleType (2));
    }

    void setOutputGain (SampleType newGainDb) noexcept { outputGainDb.setTargetValue (newGainDb); }

    //==============================================================================
    /** Turns numSamples side-chain samples of one channel into as many linear gains, moving that
        channel's envelope and advancing the shared smoothers by numSamples steps. */
    void getGainFromSidechainSignal (const SampleType* sidechain, SampleType* gains, int numSamples,
                                     int channel) noexcept
    {
        if (numSamples <= 0)
            return;

        // The processor only ever passes channel 0 or 1; anything outside the envelope array is
        // refused rather than written past its end.
        if (channel < 0 || channel >= maxChannels)
            return;

        // Three passes over the block, with the gains array holding the intermediate values:
        // levels, then targets, then the envelope and the gains. The first two have no
        // dependency from sample to sample, so several logarithms stay in flight and the knee
        // needs no calls around it; only the envelope must go step by step. Each shared smoother
        // still takes exactly one step per sample.
        const auto quietBelow = kneeControlsMoving() ? SampleType (0)
                                                     : magnitudeCertainlyBelowKnee (thresholdDb.getTargetValue(),
                                                                                    halfKneeDb.getTargetValue());

        for (int i = 0; i < numSamples; ++i)
        {
            // A sample under quietBelow gets the target 0 whatever its exact level, and so does
            // the floor level of -100 dB that stands in for it.
            const auto magnitude = magnitudeOf (sidechain[i]);
            gains[i] = magnitude < quietBelow ? minusInfinityDb : levelDb (magnitude);
        }

        const auto curveSlope = slope;
        int i = 0;

        if (kneeControlsMoving())
        {
            // Stepped as local copies, which stay in registers while the array is written.
            auto threshold = thresholdDb, width = kneeWidthDb, halfWidth = halfKneeDb;

            for (; i < numSamples && (threshold.isSmoothing() || width.isSmoothing() || halfWidth.isSmoothing()); ++i)
            {
                const auto thresholdNow = threshold.getNextValue();
                const auto widthNow = width.getNextValue();
                const auto halfWidthNow = halfWidth.getNextValue();

                gains[i] = targetDb (gains[i], thresholdNow, widthNow, halfWidthNow, curveSlope);
            }

            thresholdDb = threshold;
            kneeWidthDb = width;
            halfKneeDb = halfWidth;
        }

        // Settled smoothers return their target on every step and change nothing, so the rest of
        // the block reads the targets once.
        if (i < numSamples)
        {
            const auto threshold = thresholdDb.getTargetValue();
            const auto width = kneeWidthDb.getTargetValue();
            const auto halfWidth = halfKneeDb.getTargetValue();

            if (width > SampleType (0))
            {
                for (; i < numSamples; ++i)
                    gains[i] = kneeCurveDb (gains[i], threshold, width, halfWidth, curveSlope);
            }
            else
            {
                for (; i < numSamples; ++i)
                    gains[i] = targetDb (gains[i], threshold, width, halfWidth, curveSlope);
            }
        }

        auto& envelope = envelopeDb[(size_t) channel];
        auto currentEnvelope = envelope;
        GainCache cache;
        i = 0;

        if (outputGainDb.isSmoothing())
        {
            auto outputGain = outputGainDb;

            for (; i < numSamples && outputGain.isSmoothing(); ++i)
                gains[i] = followTarget (gains[i], outputGain.getNextValue(), currentEnvelope, cache);

            outputGainDb = outputGain;
        }

        if (i < numSamples)
        {
            const auto outputGain = outputGainDb.getTargetValue();

            for (; i < numSamples; ++i)
                gains[i] = followTarget (gains[i], outputGain, currentEnvelope, cache);
        }

        envelope = currentEnvelope;
    }

    //==============================================================================
    double sampleRate = 0.0;
    double rampDurationSeconds = 0.01;

    juce::SmoothedValue<SampleType> outputGainDb { SampleType (0) };
    juce::SmoothedValue<SampleType> thresholdDb { SampleType (0) };
    juce::SmoothedValue<SampleType> kneeWidthDb { SampleType (0) };
    juce::SmoothedValue<SampleType> halfKneeDb { SampleType (0) };

    SampleType attackSeconds = SampleType (0.01);
    SampleType releaseSeconds = SampleType (0.15);
    SampleType slope = SampleType (0);

    std::array<SampleType, maxChannels> envelopeDb {};

    // Before the first prepare() the rate is 0 and the formula gives 1 (the envelope follows at
    // once); prepare() replaces both before any block is processed.
    double attackCoeff = coefficientFor (attackSeconds);
    double releaseCoeff = coefficientFor (releaseSeconds);

private:
    static constexpr SampleType minusInfinityDb = SampleType (-100);

    /** Remembers the last decibel value converted, so a curve that does not move (a settled
        envelope below the knee, say) costs no power per sample. The conversion is a pure function,
        so reusing its result changes no output bit. */
    struct GainCache
    {
        SampleType db = std::numeric_limits<SampleType>::quiet_NaN();
        SampleType gain = SampleType (0);
    };

    double coefficientFor (SampleType seconds) const noexcept
    {
        return 1.0 - std::exp (-1.0 / ((double) seconds * sampleRate));
    }

    bool kneeControlsMoving() const noexcept
    {
        return thresholdDb.isSmoothing() || kneeWidthDb.isSmoothing() || halfKneeDb.isSmoothing();
    }

    static SampleType magnitudeOf (SampleType sample) noexcept
    {
        // An infinite sample is read as the loudest finite one: +inf dB would turn the target into
        // -inf or NaN and poison the envelope for good, since nothing ever clears it. A NaN stays
        // NaN here and reads as silence in levelDb().
        return juce::jmin (std::abs (sample), std::numeric_limits<SampleType>::max());
    }

    static SampleType levelDb (SampleType magnitude) noexcept
    {
        return magnitude > SampleType (0) ? juce::jmax (SampleType (20) * std::log10 (magnitude), minusInfinityDb)
                                          : minusInfinityDb;
    }

    /** A magnitude below which the level is sure to sit at or below the start of the knee, where
        the target is 0 whatever the exact level, so such samples need no logarithm. The margin of
        0.01 dB is hundreds of times the worst error of the single-precision level (a few units in
        the last place of log10, one rounding of the product, one of this bound), so a sample that
        the exact computation would put into the knee is never skipped. Near the -100 dB floor the
        shortcut is not taken at all. */
    static SampleType magnitudeCertainlyBelowKnee (SampleType threshold, SampleType halfWidth) noexcept
    {
        constexpr double marginDb = 0.01;
        const auto kneeStartDb = (double) threshold - (double) halfWidth - marginDb;

        if (! (kneeStartDb > (double) minusInfinityDb + marginDb))
            return SampleType (0);

        return (SampleType) std::pow (10.0, kneeStartDb / 20.0);
    }

    /** The gain change wanted for a level, in dB: 0 below the knee, the soft knee, then the slope. */
    static SampleType targetDb (SampleType level, SampleType threshold, SampleType width, SampleType halfWidth,
                                SampleType curveSlope) noexcept
    {
        // A knee of no width (before setKnee, say) reaches the knee piece only with an overshoot
        // of exactly 0, where the curve's value is 0; its division would give NaN.
        if (! (width > SampleType (0)))
        {
            const auto overshoot = level - threshold;

            if (overshoot <= -halfWidth || overshoot <= halfWidth)
                return SampleType (0);

            return curveSlope * overshoot;
        }

        return kneeCurveDb (level, threshold, width, halfWidth, curveSlope);
    }

    /** The same for a knee of positive width. All three pieces are computed and one is selected,
        so a level wandering around the knee leaves nothing to mispredict. */
    static SampleType kneeCurveDb (SampleType level, SampleType threshold, SampleType width, SampleType halfWidth,
                                   SampleType curveSlope) noexcept
    {
        const auto overshoot = level - threshold;
        const auto intoKnee = overshoot + halfWidth;
        const auto kneePiece = curveSlope * SampleType (0.5) * (intoKnee * intoKnee) / width;
        const auto curve = overshoot <= halfWidth ? kneePiece : curveSlope * overshoot;
        return overshoot <= -halfWidth ? SampleType (0) : curve;
    }

    SampleType followTarget (SampleType target, SampleType outputGain, SampleType& envelope,
                             GainCache& cache) const noexcept
    {
        // One-pole step in double precision: at long release times and high rates the
        // coefficient is a few millionths, and a single-precision product would lose most of
        // each step.
        const auto difference = target - envelope;
        const auto coefficient = difference < SampleType (0) ? attackCoeff : releaseCoeff;
        envelope = (SampleType) ((double) envelope + (double) difference * coefficient);

        const auto totalDb = outputGain + envelope;

        if (! (totalDb == cache.db))
        {
            cache.db = totalDb;
            cache.gain =
                totalDb > minusInfinityDb ? std::pow (SampleType (10), totalDb * SampleType (0.05)) : SampleType (0);
        }

        return cache.gain;
    }
};
