#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>

/*  One tube amplifier stage as a memoryless waveshaper: a smoothed input gain, a soft clip that
    follows the rational tanh above a threshold (mode 0), the same clip plus a rectified term that
    makes the curve asymmetric (mode 6), a wet/dry mix and a smoothed output gain.

    The owner writes the settings straight into the public members once per block and gives the
    two smoothers their targets. The smoothers are shared by all channels, so each channel's pass
    advances them once per sample.
*/
template <typename SampleType>
class TirDistortion
{
public:
    /** The fixed ceiling of mode 0: 10 to the power 0.4, the gain of +8 dB. */
    static constexpr SampleType mode0Ceiling = SampleType (2.51188643150958);

    /** Stands in for a threshold of exactly 1 inside the soft clip (89/90). */
    static constexpr SampleType kneeSubstitute = SampleType (89) / SampleType (90);

    /** Magnitude to which the signal entering the soft clip is limited. */
    static constexpr SampleType inputLimit = SampleType (5);

    TirDistortion() = default;
    ~TirDistortion() = default;

    //==============================================================================
    /** Sets the ramp length of both gain smoothers for the new rate and ends any ramp under way. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        sampleRate = spec.sampleRate;

        const auto steps = (int) std::floor (rampDurationSeconds * sampleRate);
        inputGainDb.reset (steps);
        outputGainDb.reset (steps);
    }

    /** Shapes the block in place, channel by channel. A bypassed context or an empty block is
        left alone and advances nothing. */
    void process (const juce::dsp::ProcessContextReplacing<SampleType>& context) noexcept
    {
        if (context.isBypassed)
            return;

        const auto& inputBlock = context.getInputBlock();
        auto& outputBlock = context.getOutputBlock();

        const auto numChannels = juce::jmin (inputBlock.getNumChannels(), outputBlock.getNumChannels());
        const auto numSamples = juce::jmin (inputBlock.getNumSamples(), outputBlock.getNumSamples());

        if (numSamples == 0)
            return;

        // The settings are fixed for the whole block: one snapshot (with one conversion of the
        // rectified level) serves every sample and stays in registers.
        const auto curve = shaper();

        for (size_t channel = 0; channel < numChannels; ++channel)
            processChannel (inputBlock.getChannelPointer (channel), outputBlock.getChannelPointer (channel), numSamples,
                            curve);
    }

    //==============================================================================
    /** Decibels to gain with the engine's floor: -100 dB or below is silence. */
    static SampleType dbToGain (SampleType db) noexcept
    {
        return db > SampleType (-100) ? std::pow (SampleType (10), db * SampleType (0.05)) : SampleType (0);
    }

    /** Soft clip of a magnitude a (0 or above) for threshold t and ceiling m. */
    static SampleType softClip (SampleType a, SampleType t, SampleType m) noexcept
    {
        if (! (a > t))
            return a;

        const auto knee = t == SampleType (1) ? kneeSubstitute : t;
        const auto span = m - knee;

        // A ceiling at or below the threshold leaves the knee no room: the clip turns into a hard
        // clip at the threshold, which is monotonic, bounded and needs no division by zero. The
        // stage's own output clamps still apply after it.
        if (! (span > SampleType (0)))
            return knee;

        // The rational curve only resembles tanh from -5 to +5 and overflows single precision far
        // beyond; a ceiling just above the threshold would otherwise drive it to inf/inf. With the
        // unit's own settings the argument stays below 2.7, so the limit never changes their output.
        const auto u = juce::jmin ((a - knee) / span, inputLimit);

        return knee + span * juce::dsp::FastMathApproximations::tanh (u);
    }

    /** The shaper alone (after the input gain, before the mix and the output gain), with the
        settings of one block. */
    struct Shaper
    {
        int mode;
        SampleType threshold;
        SampleType ceiling;
        SampleType positiveLimit;
        SampleType rectifiedGain;

        SampleType operator() (SampleType x) const noexcept
        {
            switch (mode)
            {
                case 0:
                {
                    const auto limited = juce::jlimit (-inputLimit, inputLimit, x);
                    auto y = softClip (std::abs (limited), threshold, mode0Ceiling);

                    if (limited < SampleType (0))
                        y = -y;

                    y = juce::jmin (y, positiveLimit);
                    return juce::jmax (y, -mode0Ceiling);
                }

                case 6:
                {
                    const auto limited = juce::jlimit (-inputLimit, inputLimit, x);
                    auto y = softClip (std::abs (limited), threshold, ceiling);

                    if (limited < SampleType (0))
                        y = -y;

                    y += rectifiedGain * std::abs (x);

                    // A ceiling below 0 would make an inverted range; such a stage is silenced.
                    const auto clamp = juce::jmax (ceiling, SampleType (0));
                    return juce::jlimit (-clamp, clamp, y);
                }

                default:
                    // Other modes have no curve of their own in this unit: the stage stays linear,
                    // so a wrong mode can never add gain or distortion beyond what its two gains
                    // set.
                    return x;
            }
        }
    };

    /** The shaper with the current settings. */
    Shaper shaper() const noexcept
    {
        return { mode, clipThreshold, clipCeiling, positiveLimit, dbToGain (rectifiedLevelDb) };
    }

    //==============================================================================
    double sampleRate = 0.0;
    double rampDurationSeconds = 0.01;
    SampleType positiveLimit = SampleType (2.42);
    SampleType clipThreshold = SampleType (0.2);
    SampleType clipCeiling = SampleType (1.0);
    SampleType mixProportion = SampleType (1.0);
    SampleType rectifiedLevelDb = SampleType (-50);
    int mode = 0;
    juce::SmoothedValue<SampleType> inputGainDb { SampleType (0) };
    juce::SmoothedValue<SampleType> outputGainDb { SampleType (0) };
    bool useInputGain = false;
    bool useOutputGain = false;

private:
    /** Remembers the last decibel value converted, so a settled smoother costs no power per
        sample. The conversion is a pure function, so reusing its result changes no output bit. */
    struct GainCache
    {
        SampleType db = std::numeric_limits<SampleType>::quiet_NaN();
        SampleType gain = SampleType (0);

        SampleType operator() (SampleType newDb) noexcept
        {
            if (! (newDb == db))
            {
                db = newDb;
                gain = dbToGain (newDb);
            }

            return gain;
        }
    };

    void processChannel (const SampleType* input, SampleType* output, size_t numSamples, const Shaper curve) noexcept
    {
        // Local copies of the smoothers and settings stay in registers while the output is
        // written; the smoothers go back when the channel is done.
        auto inputGain = inputGainDb;
        auto outputGain = outputGainDb;
        const auto applyInputGain = useInputGain;
        const auto applyOutputGain = useOutputGain;
        const auto wet = mixProportion;
        const auto dry = SampleType (1) - wet;
        GainCache inputCache, outputCache;

        for (size_t i = 0; i < numSamples; ++i)
        {
            const auto x = input[i];
            const auto driven = applyInputGain ? x * inputCache (inputGain.getNextValue()) : x;

            auto y = curve (driven);
            y = y * wet + x * dry;

            if (applyOutputGain)
                y *= outputCache (outputGain.getNextValue());

            output[i] = y;
        }

        inputGainDb = inputGain;
        outputGainDb = outputGain;
    }
};
