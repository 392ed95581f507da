// The engine's output, frozen: a fixed corpus of signals, settings, qualities, block patterns and
// host automation is rendered through the processor and every output sample's bits are folded
// into one digest per case, compared with the digests the engine gave before any speed work. A
// change that moves a single bit of any sample fails here.
//
// To see the digests of the current engine (after a deliberate change of the sound, never for a
// speed-up), run this test with LUMORA_PRINT_DIGESTS=1; it prints the table in the form below.

#include "plugin/PluginProcessor.h"

#include <BinaryData.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iostream>

using namespace juce;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int caseLength = 9600; // 0.2 s

// Deterministic everywhere: a plain xorshift generator, not a library distribution.
struct Noise
{
    uint32_t state;

    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) ((double) state / 2147483648.0 - 1.0);
    }
};

enum class Signal
{
    noise,
    sines,
    silence,
    bursts,
    denormalBait
};

AudioBuffer<float> makeSignal (Signal kind, unsigned seed)
{
    AudioBuffer<float> buffer (2, caseLength);
    buffer.clear();
    Noise noise { 0x9e3779b9u ^ seed };

    for (int i = 0; i < caseLength; ++i)
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            float v = 0.0f;

            switch (kind)
            {
                case Signal::noise:
                    v = 0.5f * noise.next();
                    break;
                case Signal::sines:
                    v = 0.5f
                            * (float) std::sin (MathConstants<double>::twoPi * (ch == 0 ? 110.0 : 4700.0) * i
                                                / sampleRate)
                        + 0.25f * (float) std::sin (MathConstants<double>::twoPi * 1000.0 * i / sampleRate + ch);
                    break;
                case Signal::silence:
                    break;
                case Signal::bursts:
                    v = ((i / 1200) % 2 == 0) ? 0.99f * noise.next() : 0.0f;
                    break;
                case Signal::denormalBait:
                    v = (i % 2 == 0 ? 1.0e-30f : -1.0e-30f) + ((i / 2400) % 2 == 0 ? 1.0e-6f * noise.next() : 0.0f);
                    break;
            }

            buffer.setSample (ch, i, v);
        }
    }

    return buffer;
}

// FNV-1a over the bits of every sample, channel by channel.
uint64_t digestOf (const AudioBuffer<float>& buffer)
{
    uint64_t hash = 14695981039346656037ull;

    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            uint32_t bits;
            const auto sample = buffer.getSample (ch, i);
            std::memcpy (&bits, &sample, sizeof (bits));

            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }
    }

    return hash;
}

// Block sizes a host hands over in turn; the first is the most it promised.
struct BlockPattern
{
    const char* name;
    std::vector<int> sizes;
};

const BlockPattern blockPatterns[] = {
    { "1", { 1 } },
    { "64", { 64 } },
    { "512", { 512 } },
    { "4096", { 4096 } },
    { "varying", { 512, 17, 1, 64, 333, 512, 100, 7, 256 } },
};

// The factory presets, by their path in the archive, in archive order.
std::vector<std::pair<String, std::unique_ptr<XmlElement>>> factoryPresets()
{
    std::vector<std::pair<String, std::unique_ptr<XmlElement>>> presets;
    MemoryInputStream archiveData (BinaryData::presets_zip, (size_t) BinaryData::presets_zipSize, false);
    ZipFile archive (archiveData);

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);

        if (! entry->filename.endsWithIgnoreCase (".xml"))
            continue;

        std::unique_ptr<InputStream> in (archive.createStreamForEntry (i));
        presets.emplace_back (entry->filename,
                              Lumora318AudioProcessor::parseXmlDocument (in->readEntireStreamAsString()));
    }

    return presets;
}

struct Case
{
    String name;
    std::function<void (Lumora318AudioProcessor&)> settings;
    Signal signal;
    int quality;
    bool offline;
    const BlockPattern* blocks;
    bool automation;
};

// A host automating a handful of parameters at block boundaries, the way the framework's client
// applies automation, sweeping them and flipping the switches now and then.
void automate (Lumora318AudioProcessor& p, int blockIndex)
{
    const auto set = [] (AudioProcessorParameter* parameter, float value) { parameter->setValue (value); };
    const auto phase = (float) (blockIndex % 97) / 96.0f;
    set (p.threshold, phase);
    set (p.ratio, 1.0f - phase);
    set (p.gEQgain3, 0.5f + 0.5f * std::sin (phase * 6.0f));
    set (p.sidechainHFHz, phase * phase);
    set (p.inputGain, 0.3f + 0.5f * phase);

    const auto flip = [blockIndex] (int every) { return (blockIndex / every) % 2 == 0 ? 1.0f : 0.0f; };
    set (p.compressorEnabled, flip (13));
    set (p.eqIsPreComp, flip (17));
    set (p.tspEnabled, flip (23));
    set (p.pluginEnabled, flip (29) > 0.0f || blockIndex % 5 != 0 ? 1.0f : 0.0f);
    set (p.sidechainEnabled, flip (11));
    set (p.sidechainListen, flip (31));
    set (p.gainPlus10Enabled, flip (19));
}

uint64_t render (const Case& c)
{
    Lumora318AudioProcessor p;
    p.setNonRealtime (c.offline);

    auto* quality = c.offline ? p.oversamplingOffline : p.oversamplingOnline;
    quality->setValueNotifyingHost (quality->convertTo0to1 ((float) c.quality));

    if (c.settings != nullptr)
        c.settings (p);

    const int maxBlock = c.blocks->sizes.front();
    p.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    p.prepareToPlay (sampleRate, maxBlock);

    auto audio = makeSignal (c.signal, (unsigned) c.quality * 7919u + (unsigned) maxBlock);
    MidiBuffer midi;
    int blockIndex = 0;

    for (int start = 0; start < caseLength; ++blockIndex)
    {
        const auto& sizes = c.blocks->sizes;
        const int n = jmin (sizes[(size_t) blockIndex % sizes.size()], caseLength - start);

        if (c.automation)
            automate (p, blockIndex);

        AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        p.processBlock (block, midi);
        start += n;
    }

    return digestOf (audio);
}

std::vector<Case> corpus()
{
    std::vector<Case> cases;

    // Silence only where it tells something: under automation, which moves the filters and gains.
    const Signal signals[] = { Signal::noise, Signal::sines, Signal::bursts, Signal::denormalBait, Signal::silence };

    // Every factory preset, each with its own signal, quality and block pattern in turn.
    auto presets = std::make_shared<std::vector<std::pair<String, std::unique_ptr<XmlElement>>>> (factoryPresets());

    for (size_t i = 0; i < presets->size(); ++i)
    {
        cases.push_back ({ "preset " + (*presets)[i].first,
                           [presets, i] (Lumora318AudioProcessor& p)
                           { p.loadStateFromXml ((*presets)[i].second.get(), true); },
                           signals[i % 4], (int) (i % 3) + 1, false, &blockPatterns[(i / 3) % 5], false });
    }

    // Every registered parameter at each end of its range, the rest at their defaults.
    for (int index = 0; index < 28; ++index)
    {
        for (const float end : { 0.0f, 1.0f })
        {
            const auto k = (size_t) (index * 2 + (end > 0.5f ? 1 : 0));
            cases.push_back ({ "parameter " + String (index) + " at " + String (end),
                               [index, end] (Lumora318AudioProcessor& p) { p.getParameters()[index]->setValue (end); },
                               signals[k % 4], (int) (k % 3) + 1, false, &blockPatterns[k % 5], false });
        }
    }

    // Every quality, online and offline, with every block pattern, under host automation.
    for (int quality = 1; quality <= 3; ++quality)
        for (const bool offline : { false, true })
            for (size_t b = 0; b < std::size (blockPatterns); ++b)
                cases.push_back ({ "automation, quality " + String (quality) + (offline ? " offline" : "") + ", blocks "
                                       + blockPatterns[b].name,
                                   {},
                                   signals[(b + (size_t) quality) % 5],
                                   quality,
                                   offline,
                                   &blockPatterns[b],
                                   true });

    return cases;
}

#include "tests/unit/FrozenDigests.inc"
} // namespace

TEST (FrozenOutput, EverySampleOfTheCorpusKeepsItsBits)
{
    testing::internal::CaptureStderr();
    const auto cases = corpus();
    std::vector<uint64_t> digests;

    for (const auto& c : cases)
        digests.push_back (render (c));

    testing::internal::GetCapturedStderr();

    if (SystemStats::getEnvironmentVariable ("LUMORA_PRINT_DIGESTS", {}).isNotEmpty())
    {
        std::cout << "const uint64_t frozenDigests[] = {\n";

        for (size_t i = 0; i < digests.size(); ++i)
            std::cout << "    0x" << String::toHexString ((int64) digests[i]).paddedLeft ('0', 16) << "ull, // "
                      << cases[i].name << "\n";

        std::cout << "};\n";
    }

    ASSERT_EQ (cases.size(), std::size (frozenDigests));

    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ (digests[i], frozenDigests[i]) << cases[i].name;
}
