#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <limits>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
        if constexpr (std::is_same_v<SampleType, float>)
        {
            // With both gains settled every sample goes through the same fixed arithmetic, so four
            // at a time take the very same operations, without a branch that noise would mislead.
            if (! inputGainDb.isSmoothing() && ! outputGainDb.isSmoothing())
            {
                for (size_t channel = 0; channel < numChannels; ++channel)
                    processSettledChannel (inputBlock.getChannelPointer (channel),
                                           outputBlock.getChannelPointer (channel), numSamples, curve);

                return;
            }
        }
#endif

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

#if defined(__SSE2__)
    // Four lanes of exactly the scalar path's operations, in its order: the comparisons of jlimit,
    // jmin and jmax become masks choosing between the same values (so NaN goes where it goes
    // there), the absolute value clears the sign bit as fabs does, and a negation flips it.
    struct Lanes
    {
        static __m128 all (float v) noexcept { return _mm_set1_ps (v); }
        static __m128 pick (__m128 mask, __m128 ifTrue, __m128 ifFalse) noexcept
        {
            return _mm_or_ps (_mm_and_ps (mask, ifTrue), _mm_andnot_ps (mask, ifFalse));
        }
        static __m128 signBit() noexcept { return _mm_set1_ps (-0.0f); }
        static __m128 abs (__m128 x) noexcept { return _mm_andnot_ps (signBit(), x); }

        // jlimit (lo, hi, v): v < lo ? lo : (hi < v ? hi : v)
        static __m128 limit (__m128 lo, __m128 hi, __m128 v) noexcept
        {
            return pick (_mm_cmplt_ps (v, lo), lo, pick (_mm_cmplt_ps (hi, v), hi, v));
        }

        // jmin (a, b): b < a ? b : a;  jmax (a, b): a < b ? b : a
        static __m128 min (__m128 a, __m128 b) noexcept { return pick (_mm_cmplt_ps (b, a), b, a); }
        static __m128 max (__m128 a, __m128 b) noexcept { return pick (_mm_cmplt_ps (a, b), b, a); }

        // The framework's rational tanh, term by term.
        static __m128 tanh (__m128 x) noexcept
        {
            const auto x2 = _mm_mul_ps (x, x);
            const auto numerator = _mm_mul_ps (
                x, _mm_add_ps (
                       all (135135.0f),
                       _mm_mul_ps (x2, _mm_add_ps (all (17325.0f), _mm_mul_ps (x2, _mm_add_ps (all (378.0f), x2))))));
            const auto denominator = _mm_add_ps (
                all (135135.0f),
                _mm_mul_ps (x2,
                            _mm_add_ps (all (62370.0f),
                                        _mm_mul_ps (x2, _mm_add_ps (all (3150.0f), _mm_mul_ps (all (28.0f), x2))))));
            return _mm_div_ps (numerator, denominator);
        }

        static __m128 softClip (__m128 a, float t, float m) noexcept
        {
            const auto knee = t == 1.0f ? kneeSubstitute : t;
            const auto span = m - knee;
            __m128 clipped;

            if (! (span > 0.0f))
            {
                clipped = all (knee);
            }
            else
            {
                const auto u = min (_mm_div_ps (_mm_sub_ps (a, all (knee)), all (span)), all (inputLimit));
                clipped = _mm_add_ps (all (knee), _mm_mul_ps (all (span), tanh (u)));
            }

            return pick (_mm_cmpgt_ps (a, all (t)), clipped, a);
        }

        static __m128 shape (__m128 x, const Shaper& curve) noexcept
        {
            if (curve.mode != 0 && curve.mode != 6)
                return x;

            const auto limited = limit (all (-inputLimit), all (inputLimit), x);
            auto y = softClip (abs (limited), curve.threshold, curve.mode == 0 ? mode0Ceiling : curve.ceiling);
            y = pick (_mm_cmplt_ps (limited, _mm_setzero_ps()), _mm_xor_ps (y, signBit()), y);

            if (curve.mode == 0)
                return max (min (y, all (curve.positiveLimit)), all (-mode0Ceiling));

            y = _mm_add_ps (y, _mm_mul_ps (all (curve.rectifiedGain), abs (x)));
            const auto clamp = juce::jmax (curve.ceiling, 0.0f);
            return limit (all (-clamp), all (clamp), y);
        }
    };

    void processSettledChannel (const float* input, float* output, size_t numSamples, const Shaper curve) noexcept
    {
        // A settled smoother gives its target at every step, so one conversion serves the block.
        const auto applyInputGain = useInputGain, applyOutputGain = useOutputGain;
        const auto inputGain = applyInputGain ? dbToGain (inputGainDb.getTargetValue()) : 1.0f;
        const auto outputGain = applyOutputGain ? dbToGain (outputGainDb.getTargetValue()) : 1.0f;
        const auto wet = mixProportion;
        const auto dry = 1.0f - wet;

        size_t i = 0;

        for (; i + 4 <= numSamples; i += 4)
        {
            const auto x = _mm_loadu_ps (input + i);
            const auto driven = applyInputGain ? _mm_mul_ps (x, Lanes::all (inputGain)) : x;
            auto y = Lanes::shape (driven, curve);
            y = _mm_add_ps (_mm_mul_ps (y, Lanes::all (wet)), _mm_mul_ps (x, Lanes::all (dry)));

            if (applyOutputGain)
                y = _mm_mul_ps (y, Lanes::all (outputGain));

            _mm_storeu_ps (output + i, y);
        }

        // The last few samples one at a time: settled smoothers give the same gains there.
        processChannel (input + i, output + i, numSamples - i, curve);
    }
#endif
};
