/*
 * Builds a fresh Lumora318AudioProcessor and checks it against a hand-kept table of its 36
 * parameters, and against the answers it gives a host. Two tests read the table. The first looks
 * up each entry by identifier and compares the name, label, host index, kind, range and default.
 * The second walks the entries with a non-negative host index and expects them, in table order, in
 * the host's parameter list. The other tests cover value text, normalised writes, switch reading,
 * bus layouts, programs, host detection on stderr and the default window size.
 */
#include "plugin/PluginProcessor.h"
#include "tests/common/ProcessorParameters.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace juce;

namespace
{
struct ExpectedParameter
{
    const char* id;
    const char* label;
    bool isSwitch;
    // Only parameters that are not switches have these plain fields compared; a switch is checked
    // through isSwitch and normalisedDefault alone.
    float minimum, maximum, step, defaultValue;
    int hostIndex; // -1 for the private ones
    // Equals (defaultValue - minimum) / (maximum - minimum) written to float precision, e.g.
    // inputGain (0 + 20) / 28 = 0.7142857, ratio (5.5 - 1) / 19 = 0.2368421.
    double normalisedDefault;
};

// The unit's parameter set as the host and the state document see it, in construction order.
const ExpectedParameter expectedParameters[] = {
    { "inputGain", "Input Gain", false, -20, 8, 0.1f, 0, 0, 0.7142857313156128 },
    { "threshold", "Threshold", false, -20, 20, 0.1f, 0, 1, 0.5 },
    { "outGain", "Output Gain", false, -20, 6, 0.1f, 0, 2, 0.7692307829856873 },
    { "mix", "Mix", false, 0, 100, 0.1f, 100, -1, 1.0 },
    { "attack", "Attack Time S", false, 0.002f, 0.2f, 0.001f, 0.02f, 3, 0.09090909361839294 },
    { "release", "Release Time S", false, 0.01f, 1, 0.01f, 0.12f, 4, 0.1111111119389534 },
    { "ratio", "Ratio", false, 1, 20, 0.1f, 5.5f, 5, 0.2368421107530594 },
    { "makeupGain", "Makeup Gain", false, 0, 10, 0.1f, 0, 6, 0.0 },
    { "sidechainLFHz", "Sidechain LF Hz", false, 60, 1000, 0.1f, 200, 7, 0.1489361673593521 },
    { "sidechainHFHz", "Sidechain HF Hz", false, 600, 10000, 1, 2000, 8, 0.1489361673593521 },
    { "sidechainLFdB", "Sidechain LF dB", false, -15, 15, 0.1f, 0, 9, 0.5 },
    { "sidechainHFdB", "Sidechain HF dB", false, -15, 15, 0.1f, 0, 10, 0.5 },
    { "gEQgain1", "GEQ 1 dB", false, -24, 24, 0.1f, 0, 11, 0.5 },
    { "gEQgain2", "GEQ 2 dB", false, -8, 8, 0.1f, 0, 12, 0.5 },
    { "gEQgain3", "GEQ 3 dB", false, -4, 4, 0.1f, 0, 13, 0.5 },
    { "gEQgain4", "GEQ 4 dB", false, -4, 4, 0.1f, 0, 14, 0.5 },
    { "gEQgain5", "GEQ 5 dB", false, -10, 10, 0.1f, 0, 15, 0.5 },
    { "gEQgain6", "GEQ 6 dB", false, -20, 20, 0.1f, 0, 16, 0.5 },
    { "v1bias", "Tube v1 bias", false, 0, 1, 0.01f, 0.22f, -1, 0.2199999988079071 },
    { "v2bias", "Tube v2 bias", false, 0, 1, 0.01f, 0.22f, -1, 0.2199999988079071 },
    { "v3bias", "Tube v3 bias", false, 0, 1, 0.01f, 0.22f, -1, 0.2199999988079071 },
    { "pluginEnabled", "Plugin Enabled", true, 0, 1, 0, 1, 17, 1.0 },
    { "gainPlus10Enabled", "Gain +10dB", true, 0, 1, 0, 0, 18, 0.0 },
    { "tspEnabled", "TSP Enabled", true, 0, 1, 0, 1, 19, 1.0 },
    { "eqIsPreComp", "EQ is pre compression", true, 0, 1, 0, 0, 20, 0.0 },
    { "sidechainEnabled", "Sidechain Enabled", true, 0, 1, 0, 0, 21, 0.0 },
    { "sidechainListen", "Sidechain Listen", true, 0, 1, 0, 0, 22, 0.0 },
    { "compressorEnabled", "Compressor Enabled", true, 0, 1, 0, 1, 23, 1.0 },
    { "gEQEnabled", "Graphic EQ Enabled", true, 0, 1, 0, 1, 24, 1.0 },
    { "uiSkin", "UI Skin", true, 0, 1, 0, 0, 25, 0.0 },
    { "showTooltips", "Show Tooltips", true, 0, 1, 0, 1, -1, 1.0 },
    { "oversamplingOnline", "Online Quality", false, 1, 3, 1, 2, -1, 0.5 },
    { "oversamplingOffline", "Offline Quality", false, 1, 3, 1, 2, -1, 0.5 },
    { "masterPresetLoaded", "Is Preset Loaded", true, 0, 1, 0, 0, 26, 0.0 },
    { "masterPresetModified", "Is Preset Modified", true, 0, 1, 0, 0, 27, 0.0 },
    { "isPresetB", "Is Preset B Selected", true, 0, 1, 0, 0, -1, 0.0 },
};

// Gives every test its own processor, so values written in one test never reach another.
class ParameterSet : public ::testing::Test
{
protected:
    Lumora318AudioProcessor processor;
};
} // namespace

TEST_F (ParameterSet, EveryParameterMatchesTheTable)
{
    auto members = parametersByIdentifier (processor);
    // Equal sizes plus a successful lookup for each of the 36 distinct identifiers below means the
    // processor has exactly the table's parameters, no more and no fewer.
    ASSERT_EQ (members.size(), std::size (expectedParameters));

    for (const auto& e : expectedParameters)
    {
        SCOPED_TRACE (e.id);
        auto* p = members.at (e.id);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getName (100), e.id);
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getLabel(), e.label);
        // Entries marked private in the table carry -1 here.
        EXPECT_EQ (p->getParameterIndex(), e.hostIndex);
        EXPECT_EQ (p->getVersionHint(), 0);
        EXPECT_EQ (p->isBoolean(), e.isSwitch);
        EXPECT_FLOAT_EQ (p->getDefaultValue(), (float) e.normalisedDefault);
        // A processor that has just been built still holds its defaults, so its current value
        // equals the default.
        EXPECT_FLOAT_EQ (p->getValue(), (float) e.normalisedDefault);

        if (! e.isSwitch)
        {
            const auto& range = p->getNormalisableRange();
            EXPECT_FLOAT_EQ (range.start, e.minimum);
            EXPECT_FLOAT_EQ (range.end, e.maximum);
            EXPECT_FLOAT_EQ (range.interval, e.step);
            // A skew of 1 keeps the mapping linear, which is what makes normalisedDefault a plain
            // ratio, e.g. attack (0.02 - 0.002) / (0.2 - 0.002) = 0.0909.
            EXPECT_FLOAT_EQ (range.skew, 1.0f);
            EXPECT_FALSE (range.symmetricSkew);
            // Round trip: the normalised default mapped back through the range must give the plain
            // default.
            EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.defaultValue);
        }
    }
}

TEST_F (ParameterSet, HostSeesTheRegisteredOnesInOrder)
{
    const auto& registered = processor.getParameters();
    // The 36 table entries minus the 8 whose host index is -1.
    ASSERT_EQ (registered.size(), 28);

    int index = 0;

    // index advances only over registered entries, so host order must equal table order with the
    // private ones skipped.
    for (const auto& e : expectedParameters)
    {
        if (e.hostIndex >= 0)
        {
            EXPECT_EQ (registered[index++]->getName (100), e.id);
        }
    }
}

TEST_F (ParameterSet, DefaultHostTextsUseTheStepsDecimals)
{
    const struct
    {
        RangedAudioParameter* parameter;
        const char* text;
    } cases[] = {
        { processor.attack, "0.020" },     { processor.threshold, "0.0" }, { processor.sidechainHFHz, "2000" },
        { processor.pluginEnabled, "On" }, { processor.uiSkin, "Off" },
    };

    // The decimals follow the step: attack steps 0.001, so its 0.02 prints as 0.020; threshold
    // steps 0.1, so it prints 0.0; sidechainHFHz steps 1, so it prints 2000; switches print On or
    // Off.
    for (const auto& c : cases)
        EXPECT_EQ (c.parameter->getText (c.parameter->getValue(), 32), c.text) << c.parameter->getName (100);
}

TEST_F (ParameterSet, NormalisedWritesSnapToTheStepGrid)
{
    const struct
    {
        RangedAudioParameter* parameter;
        float normalised;
        float plain;
    } cases[] = {
        { processor.oversamplingOnline, 0.5f, 2.0f }, { processor.oversamplingOnline, 0.3f, 2.0f },
        { processor.oversamplingOnline, 0.2f, 1.0f }, { processor.sidechainHFHz, 0.5f, 5300.0f },
        { processor.inputGain, 1.5f, 8.0f },          { processor.inputGain, -0.5f, -20.0f },
    };

    // oversamplingOnline spans 1 to 3 in steps of 1, so 0.3 maps to 1.6 and snaps to 2, and 0.2
    // maps to 1.4 and snaps to 1. sidechainHFHz at 0.5 is 600 + 0.5 * 9400 = 5300. The inputGain
    // writes outside 0..1 are expected back at the range ends, 8 and -20.
    for (const auto& c : cases)
    {
        c.parameter->setValueNotifyingHost (c.normalised);
        EXPECT_FLOAT_EQ (c.parameter->convertFrom0to1 (c.parameter->getValue()), c.plain)
            << c.parameter->getName (100) << " at " << c.normalised;
    }
}

TEST_F (ParameterSet, SwitchesKeepAnyValueAndReadThroughHalf)
{
    AudioProcessorParameter& enabled = *processor.pluginEnabled;

    // The switch stores the raw value it is given, and get() reads true only from 0.5 up, so 0.49
    // stays off.
    enabled.setValue (0.49f);
    EXPECT_FLOAT_EQ (enabled.getValue(), 0.49f);
    EXPECT_FALSE (processor.pluginEnabled->get());

    enabled.setValue (0.5f);
    EXPECT_TRUE (processor.pluginEnabled->get());
}

//==============================================================================
TEST (ProcessorClass, AcceptsOnlyMatchingMonoOrStereo)
{
    Lumora318AudioProcessor processor;
    const auto mono = AudioChannelSet::mono(), stereo = AudioChannelSet::stereo();
    const auto surround = AudioChannelSet::create5point1();

    const struct
    {
        std::vector<AudioChannelSet> ins, outs;
        bool accepted;
    } cases[] = {
        { { mono }, { mono }, true },
        { { stereo }, { stereo }, true },
        { { mono }, { stereo }, false },
        { { stereo }, { mono }, false },
        { { surround }, { surround }, false },
        { { stereo }, {}, false },
        { {}, { stereo }, false },
        { { AudioChannelSet::disabled() }, { AudioChannelSet::disabled() }, false },
    };

    // Only matching mono or matching stereo main buses are expected to pass. Mismatched widths,
    // 5.1, a missing bus on either side and disabled buses are all refused.
    for (const auto& c : cases)
    {
        // A fresh layout for each case, so no case inherits buses from the one before.
        AudioProcessor::BusesLayout layout;
        layout.inputBuses.addArray (c.ins.data(), (int) c.ins.size());
        layout.outputBuses.addArray (c.outs.data(), (int) c.outs.size());
        EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted)
            << layout.getMainInputChannelSet().getDescription() << " -> "
            << layout.getMainOutputChannelSet().getDescription();
    }
}

TEST (ProcessorClass, AnswersTheHostsSmallQuestions)
{
    Lumora318AudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Lumora MX-318");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBypassParameter(), nullptr);

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // With a single program, switching to 5 and renaming program 0 must leave the current program
    // at 0 and every program name empty.
    processor.setCurrentProgram (5);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getProgramName (5), "");
}

TEST (ProcessorClass, ConstructionReportsTheHostOnStderr)
{
    std::ostringstream captured;
    // Sends std::cerr into captured so the constructor's report can be read back. previous must be
    // restored while captured is still alive, or later writes to std::cerr would go to a destroyed
    // buffer.
    auto* previous = std::cerr.rdbuf (captured.rdbuf());
    int hostType = -1;
    {
        // The inner scope ends the processor's life before the stream is restored, so anything
        // written while it is destroyed is captured as well.
        Lumora318AudioProcessor processor;
        // Copied out so the value can still be checked after the processor is gone; 0 goes with
        // the Unknown description checked next.
        hostType = processor.hostType;
        EXPECT_EQ (processor.hostDescription, "Unknown");
        EXPECT_EQ (processor.hostPath, File::getSpecialLocation (File::hostApplicationPath).getFullPathName());
    }
    std::cerr.rdbuf (previous);

    EXPECT_EQ (hostType, 0);
    const auto text = String (captured.str());
    EXPECT_TRUE (text.contains ("Host: Unknown\n")) << text;
    EXPECT_TRUE (
        text.contains ("Host path: " + File::getSpecialLocation (File::hostApplicationPath).getFullPathName() + "\n"))
        << text;
}

TEST (ProcessorClass, DefaultWindowSize)
{
    Lumora318AudioProcessor processor;
    // The width equals the preset bar's native width of 1241 checked elsewhere in this suite.
    EXPECT_EQ (processor.uiWidth, 1241);
    EXPECT_EQ (processor.uiHeight, 322);
}
