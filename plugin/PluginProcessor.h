#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/TirCompressor.h"
#include "dsp/TirDistortion.h"
#include "plugin/AtomicSmoothedValue.h"

#include <atomic>

// The plug-in instance. Its construction, parameters and answers to the host are in
// PluginProcessor.cpp, its audio engine in PluginProcessorAudio.cpp, and its state, presets and
// preferences in PluginProcessorState.cpp.
class Lumora318AudioProcessor : public juce::AudioProcessor
{
public:
    Lumora318AudioProcessor();
    ~Lumora318AudioProcessor() override;

    //==============================================================================
    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;

    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    //==============================================================================
    void updateParameters();
    void resetOversampling();

    juce::XmlElement getStateAsXml (bool isSavingToPresetFile);
    void loadStateFromXml (juce::XmlElement* xml, bool isLoadingFromPresetFile);

    // The state document of the current settings, touching nothing (no slot, no diagnostic line).
    juce::XmlElement createStateDocument();

    // A slot tree holding a document's attributes as text properties.
    static juce::ValueTree slotTreeFrom (const juce::XmlElement& xml);

    void savePrefs();
    void createPluginPrefsFolder();

    //==============================================================================
    // Parameters. The registered ones belong to the framework once added; the private ones
    // (mix, the biases, the qualities, showTooltips, isPresetB) are deleted by the destructor.
    juce::AudioParameterFloat* inputGain = nullptr;
    juce::AudioParameterFloat* threshold = nullptr;
    juce::AudioParameterFloat* outGain = nullptr;
    juce::AudioParameterFloat* mix = nullptr;
    juce::AudioParameterFloat* attack = nullptr;
    juce::AudioParameterFloat* release = nullptr;
    juce::AudioParameterFloat* ratio = nullptr;
    juce::AudioParameterFloat* makeupGain = nullptr;
    juce::AudioParameterFloat* sidechainLFHz = nullptr;
    juce::AudioParameterFloat* sidechainHFHz = nullptr;
    juce::AudioParameterFloat* sidechainLFdB = nullptr;
    juce::AudioParameterFloat* sidechainHFdB = nullptr;
    juce::AudioParameterFloat* gEQgain1 = nullptr;
    juce::AudioParameterFloat* gEQgain2 = nullptr;
    juce::AudioParameterFloat* gEQgain3 = nullptr;
    juce::AudioParameterFloat* gEQgain4 = nullptr;
    juce::AudioParameterFloat* gEQgain5 = nullptr;
    juce::AudioParameterFloat* gEQgain6 = nullptr;
    juce::AudioParameterFloat* v1bias = nullptr;
    juce::AudioParameterFloat* v2bias = nullptr;
    juce::AudioParameterFloat* v3bias = nullptr;
    juce::AudioParameterFloat* oversamplingOnline = nullptr;
    juce::AudioParameterFloat* oversamplingOffline = nullptr;

    juce::AudioParameterBool* pluginEnabled = nullptr;
    juce::AudioParameterBool* gainPlus10Enabled = nullptr;
    juce::AudioParameterBool* tspEnabled = nullptr;
    juce::AudioParameterBool* eqIsPreComp = nullptr;
    juce::AudioParameterBool* sidechainEnabled = nullptr;
    juce::AudioParameterBool* sidechainListen = nullptr;
    juce::AudioParameterBool* compressorEnabled = nullptr;
    juce::AudioParameterBool* gEQEnabled = nullptr;
    juce::AudioParameterBool* showTooltips = nullptr;
    juce::AudioParameterBool* uiSkin = nullptr;
    juce::AudioParameterBool* masterPresetLoaded = nullptr;
    juce::AudioParameterBool* masterPresetModified = nullptr;
    juce::AudioParameterBool* isPresetB = nullptr;

    //==============================================================================
    // State, presets and folders.
    juce::String presetName;
    juce::File pluginFolder;
    juce::File prefsFolder;
    juce::File prefsFile;
    juce::File presetFilePath[2];
    juce::ValueTree presetTreeA;
    juce::ValueTree presetTreeB;

    // Guards the slot trees, presetName and presetFilePath: a host may save or restore the state
    // on its own thread while the editor writes them on the message thread. The audio thread
    // never takes it.
    juce::CriticalSection stateLock;

    // The current slot (chosen by isPresetB) and the preset file it stands for; under stateLock.
    bool isSlotBCurrent() const;
    juce::ValueTree& currentSlotTree();
    juce::File& currentSlotFile();
    juce::String fileErrorText;

    // Facts about the host, for the diagnostic lines.
    juce::String hostDescription;
    juce::String hostPath;

    // Meter values: written by the audio thread, read by the editor's timers.
    AtomicSmoothedValue gainReductionMeter;
    std::atomic<float> outputLevelLeft { 0.0f };
    std::atomic<float> outputLevelRight { 0.0f };

    int hostType = 0;

    //==============================================================================
    // Processing objects.
    using Filter = juce::dsp::ProcessorDuplicator<juce::dsp::IIR::Filter<float>, juce::dsp::IIR::Coefficients<float>>;

    juce::dsp::Gain<float> inputGainStage;
    juce::dsp::Gain<float> outputGainStage;
    juce::dsp::Gain<float> makeupGainStage;

    Filter sidechainHFFilter { makeEmptyCoefficients() };
    Filter sidechainLFFilter { makeEmptyCoefficients() };
    Filter listenHFFilter { makeEmptyCoefficients() };
    Filter listenLFFilter { makeEmptyCoefficients() };
    Filter preEqFilter1 { makeEmptyCoefficients() };
    Filter preEqFilter2 { makeEmptyCoefficients() };
    Filter preEqFilter3 { makeEmptyCoefficients() };
    Filter preEqFilter4 { makeEmptyCoefficients() };
    Filter preEqFilter5 { makeEmptyCoefficients() };
    Filter preEqFilter6 { makeEmptyCoefficients() };
    Filter postEqFilter1 { makeEmptyCoefficients() };
    Filter postEqFilter2 { makeEmptyCoefficients() };
    Filter postEqFilter3 { makeEmptyCoefficients() };
    Filter postEqFilter4 { makeEmptyCoefficients() };
    Filter postEqFilter5 { makeEmptyCoefficients() };
    Filter postEqFilter6 { makeEmptyCoefficients() };

    TirCompressor<float> compressor;
    TirDistortion<float> tubeStage1;
    TirDistortion<float> tubeStage2;
    TirDistortion<float> tubeStage3;

    juce::dsp::DryWetMixer<float> bypassMixer { 1024 };
    juce::dsp::DryWetMixer<float> preEqMixer { 0 };
    juce::dsp::DryWetMixer<float> postEqMixer { 0 };
    juce::dsp::DryWetMixer<float> compressorMixer { 0 };
    juce::dsp::DryWetMixer<float> tubeMixer { 0 };

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;

    juce::HeapBlock<char> sidechainStorage;
    juce::HeapBlock<char> gainStorage;
    juce::dsp::AudioBlock<float> oversampledBlock;
    juce::dsp::AudioBlock<float> gainBlock;
    juce::dsp::AudioBlock<float> sidechainBlock;

    float peakLevelLeft = -100.0f;
    float peakLevelRight = -100.0f;

    int uiWidth = 0;
    int uiHeight = 0;

    // Where the processing time goes, stage by stage, summed in high-resolution ticks. Only the
    // engine benchmark hands one in; without one the chain runs untimed, at no cost.
    struct StageTimes
    {
        enum Stage
        {
            parameters,
            upsampling,
            preEq,
            sidechain,
            compressor,
            tubes,
            postEq,
            downsampling,
            meters,
            numStages
        };

        juce::int64 ticks[numStages] {};
    };

    StageTimes* stageTimes = nullptr;

private:
    static juce::dsp::IIR::Coefficients<float>::Ptr makeEmptyCoefficients();

    void createParameters();

    int getChannelCount() const;
    int getQuality (bool& offlineBranch) const;
    void updateLatency();
    template <bool timed>
    void processPiece (juce::dsp::AudioBlock<float> mainBlock);

    //==============================================================================
    // State helpers shared with the preset browser and the tests.
public:
    // Factory-preset installation apart from the built-in archive, so that any archive can be
    // installed into any folder: nothing happens when a "*.xml" file (any case) lies directly in
    // `folder`; otherwise the archive is written there as "presets.zip", unpacked and removed.
    static void installFactoryPresets (const void* archiveData, size_t archiveSize, const juce::File& folder);

    // The one writer of preset and preferences files: the file is replaced only by a complete
    // new one, so a failed write leaves the old file whole. Failed, with the reason, when nothing
    // was replaced.
    static juce::Result writeXmlDocument (const juce::XmlElement& xml, const juce::File& file);

    // The one reader of state, preset and preferences texts: the framework's parser behind a
    // guard that refuses broken UTF-8 and, after the declaration, a DTD, a processing instruction
    // or more than 64 tags, which no document of ours has. Null when refused or not parsed, and
    // then `whyNot`, when given, says why in words for the user.
    static std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text,
                                                               juce::String* whyNot = nullptr);

    // The same for UTF-8 bytes (a host chunk, a file), refused when they are not valid UTF-8; and
    // for a file, refused when it is missing, unreadable or larger than any document of ours.
    static std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* utf8, size_t size,
                                                               juce::String* whyNot = nullptr);
    static std::unique_ptr<juce::XmlElement> readXmlDocument (const juce::File& file, juce::String* whyNot = nullptr);

    // A document whose root is the settings element: a state or preset document of ours.
    static bool isStateDocument (const juce::XmlElement& xml);

    // A slot tree's flag as the framework's var reads it (true, or a text that starts with a
    // non-zero integer, "true" or "yes"), with the integer read the saturating way.
    static bool isFlagSet (const juce::var& value);

    // A preset file by its name: any file ending in ".xml", whatever the case.
    static bool isPresetFileName (const juce::File& file);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lumora318AudioProcessor)
};
