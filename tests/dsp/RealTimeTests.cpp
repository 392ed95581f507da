/*
 * Drives the compressor's gain computer and three distortion stages block by block, as the chain
 * does, while a ScopedAllocationCount watches for heap use. A seeded generator supplies the first
 * input, two helpers reapply settings before every block, and the test sweeps each rate against
 * each block size, checking every gain and sample for finiteness.
 */
#include "AllocationCounter.h"
#include "dsp/TirCompressor.h"
#include "dsp/TirDistortion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A deterministic signal that crosses the threshold, the knee and the clip points, with
// occasional exact zeros.
std::vector<float> testSignal (size_t numSamples, float peak, unsigned seed)
{
    std::vector<float> signal (numSamples);
    auto state = seed;

    for (size_t i = 0; i < numSamples; ++i)
    {
        // Linear congruential step on unsigned arithmetic, so wrap-around is defined and the
        // sequence repeats for a given seed.
        state = state * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give [0, 1), then scaling maps that onto [-1, 1).
        const auto noise = (float) (state >> 8) / (float) (1u << 24) * 2.0f - 1.0f;
        const auto swell = 0.5f + 0.5f * std::sin ((float) i * 0.001f);
        // Every 97th sample, including the first, is an exact zero.
        signal[i] = (i % 97 == 0) ? 0.0f : peak * noise * swell;
    }

    return signal;
}

// Called before every block so the stages see the same per-block setter calls the chain makes; the
// values never change between calls.
void configureStages (TirDistortion<float> (&stages)[3])
{
    const struct
    {
        int mode;
        float threshold;
        float ceiling;
    } settings[] = { { 0, 0.01f, 1.0f }, { 0, 0.2f, 1.0f }, { 6, 0.23f, 1.9952623f } };

    for (size_t i = 0; i < 3; ++i)
    {
        stages[i].mode = settings[i].mode;
        stages[i].clipThreshold = settings[i].threshold;
        stages[i].clipCeiling = settings[i].ceiling;
        stages[i].rectifiedLevelDb = -60.0f;
        stages[i].useInputGain = true;
        stages[i].useOutputGain = true;
        stages[i].inputGainDb.setTargetValue (-22.0f);
        stages[i].outputGainDb.setTargetValue (22.0f);
    }
}

void configureCompressor (TirCompressor<float>& compressor, int block)
{
    // Callers pass blockIndex / 4, so settings switch every four blocks: group 0 gives -30 dB,
    // ratio 20, 0 dB; group 1 gives -12 dB, ratio 2.5, -6 dB.
    compressor.setThreshold (block % 2 == 0 ? -30.0f : -12.0f);
    compressor.setRatio (block % 3 == 0 ? 20.0f : 2.5f);
    compressor.setRelease (0.3f);
    compressor.setAttack (0.005f);
    compressor.setKnee (17.5f);
    compressor.setOutputGain (block % 2 == 0 ? 0.0f : -6.0f);
}
} // namespace

// Blocks as the chain runs them: per-block settings, then the gain curves and the three stages
// over two channels, with the controls gliding in some blocks and settled in others. Nothing may
// reach the heap and every value must stay finite, at every rate and block size the chain uses.
TEST (DspRealTime, BlocksAllocateNothingAndStayFinite)
{
    for (const auto rate : { 44100.0, 88200.0, 192000.0, 768000.0 })
    {
        for (const size_t blockSize : { size_t (1), size_t (37), size_t (512), size_t (4096) })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << blockSize << " samples");

            TirCompressor<float> compressor;
            TirDistortion<float> stages[3];
            const juce::dsp::ProcessSpec spec { rate, (juce::uint32) blockSize, 2u };

            compressor.setRampDurationSeconds (0.01);
            compressor.prepare (spec);

            for (auto& stage : stages)
                stage.prepare (spec);

            std::vector<float> left = testSignal (blockSize, 3.0f, 1u), right = testSignal (blockSize, 0.5f, 2u);
            std::vector<float> gainsLeft (blockSize), gainsRight (blockSize);
            float* channels[] = { left.data(), right.data() };
            juce::dsp::AudioBlock<float> block (channels, 2, blockSize);

            // At least 8 blocks, or enough for 30 ms: 44100 Hz at 512 samples gives 2, so 8 run;
            // 768000 Hz at 1 sample gives 23040.
            const auto numBlocks = juce::jmax (8, (int) (rate * 0.03 / (double) blockSize));
            // Armed only after preparation and buffer setup, so only the per-block work is
            // counted.
            ScopedAllocationCount allocations;

            for (int blockIndex = 0; blockIndex < numBlocks; ++blockIndex)
            {
                configureCompressor (compressor, blockIndex / 4);
                configureStages (stages);

                compressor.getGainFromSidechainSignal (left.data(), gainsLeft.data(), (int) blockSize, 0);
                compressor.getGainFromSidechainSignal (right.data(), gainsRight.data(), (int) blockSize, 1);

                for (size_t i = 0; i < blockSize; ++i)
                {
                    left[i] *= gainsLeft[i];
                    right[i] *= gainsRight[i];
                }

                // The stages run in the order 0, 2, 1, not in array order.
                for (auto* stage : { &stages[0], &stages[2], &stages[1] })
                    stage->process (juce::dsp::ProcessContextReplacing<float> (block));

                for (size_t i = 0; i < blockSize; ++i)
                {
                    // A failed assertion ends the whole test at the first non-finite value.
                    ASSERT_TRUE (std::isfinite (gainsLeft[i]) && std::isfinite (gainsRight[i]));
                    ASSERT_TRUE (std::isfinite (left[i]) && std::isfinite (right[i]));
                }

                // Fresh input for the next block, written in place without reallocating.
                for (size_t i = 0; i < blockSize; ++i)
                {
                    // Amplitude 3 on the left; on the right a constant 0.1 with a zero every fifth
                    // sample.
                    left[i] = 3.0f * std::sin ((float) (blockIndex * (int) blockSize + (int) i) * 0.01f);
                    right[i] = (i % 5 == 0) ? 0.0f : 0.1f;
                }
            }

            // Covers every block run at this rate and block size.
            EXPECT_EQ (allocations.count(), 0u);
        }
    }
}
