#include "plugin/PluginProcessor.h"
#include "plugin/PluginEditor.h"
#include "plugin/ParameterTable.h"

#include <iostream>

using namespace juce;

//==============================================================================
Lumora318AudioProcessor::Lumora318AudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", AudioChannelSet::stereo(), true)
                          .withOutput ("Output", AudioChannelSet::stereo(), true)),
      hostType (PluginHostType().type)
{
    createParameters();

    uiWidth = 1241;
    uiHeight = 322;

    presetTreeA = ValueTree ("LUMORA318SETTINGS");
    presetTreeB = ValueTree ("LUMORA318SETTINGS");

    // Two separate documents, so the slots never share one tree.
    presetTreeA = slotTreeFrom (getStateAsXml (false));
    presetTreeB = slotTreeFrom (getStateAsXml (false));

    // The remembered preferences come after the slots, so the slots always start from the
    // defaults while a remembered window size still replaces the default one.
    createPluginPrefsFolder();

    resetOversampling();

    PluginHostType host;
    hostDescription = host.getHostDescription();
    hostPath = PluginHostType::getHostPath();

    std::cerr << "Host: " << hostDescription << std::endl;
    std::cerr << "Host path: " << hostPath << std::endl;
}

Lumora318AudioProcessor::~Lumora318AudioProcessor()
{
    savePrefs();

    for (const auto& row : lumora::parameterRows)
    {
        if (row.registered)
            continue;

        if (row.floatMember != nullptr)
        {
            delete (this->*row.floatMember);
            this->*row.floatMember = nullptr;
        }
        else
        {
            delete (this->*row.boolMember);
            this->*row.boolMember = nullptr;
        }
    }
}

void Lumora318AudioProcessor::createParameters()
{
    for (const auto& row : lumora::parameterRows)
    {
        AudioProcessorParameter* made = nullptr;

        if (row.isSwitch)
        {
            auto* p =
                new AudioParameterBool (ParameterID { row.identifier, 0 }, row.identifier, row.defaultValue >= 0.5f,
                                        AudioParameterBoolAttributes().withLabel (row.label));
            this->*row.boolMember = p;
            made = p;
        }
        else
        {
            auto* p = new AudioParameterFloat (ParameterID { row.identifier, 0 }, row.identifier,
                                               NormalisableRange<float> (row.minimum, row.maximum, row.step),
                                               row.defaultValue, AudioParameterFloatAttributes().withLabel (row.label));
            this->*row.floatMember = p;
            made = p;
        }

        if (row.registered)
            addParameter (made);
    }
}

dsp::IIR::Coefficients<float>::Ptr Lumora318AudioProcessor::makeEmptyCoefficients()
{
    return new dsp::IIR::Coefficients<float> (0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

//==============================================================================
const String Lumora318AudioProcessor::getName() const { return "Lumora MX-318"; }
double Lumora318AudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool Lumora318AudioProcessor::acceptsMidi() const { return false; }
bool Lumora318AudioProcessor::producesMidi() const { return false; }
bool Lumora318AudioProcessor::isMidiEffect() const { return false; }

AudioProcessorEditor* Lumora318AudioProcessor::createEditor() { return new Lumora318AudioProcessorEditor (*this); }
bool Lumora318AudioProcessor::hasEditor() const { return true; }

// One program and no names, so the VST3 client publishes no program-change parameter.
int Lumora318AudioProcessor::getNumPrograms() { return 1; }
int Lumora318AudioProcessor::getCurrentProgram() { return 0; }
void Lumora318AudioProcessor::setCurrentProgram (int) {}
const String Lumora318AudioProcessor::getProgramName (int) { return {}; }
void Lumora318AudioProcessor::changeProgramName (int, const String&) {}

bool Lumora318AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != AudioChannelSet::mono() && out != AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
// Audio engine.

namespace
{
// Sixteen filters in the order the chain and the parameter mapping refer to them.
template <typename Processor>
auto allFilters (Processor& p)
{
    return std::array<Lumora318AudioProcessor::Filter*, 16> {
        &p.sidechainHFFilter, &p.sidechainLFFilter, &p.listenHFFilter, &p.listenLFFilter,
        &p.preEqFilter1,      &p.preEqFilter2,      &p.preEqFilter3,   &p.preEqFilter4,
        &p.preEqFilter5,      &p.preEqFilter6,      &p.postEqFilter1,  &p.postEqFilter2,
        &p.postEqFilter3,     &p.postEqFilter4,     &p.postEqFilter5,  &p.postEqFilter6,
    };
}

float dbToGain (float db) { return Decibels::decibelsToGain (db); }

bool isOn (const AudioParameterBool* p) { return p->get(); }

void processFilter (Lumora318AudioProcessor::Filter& filter, dsp::AudioBlock<float>& block)
{
    filter.process (dsp::ProcessContextReplacing<float> (block));
}

// A stage takes a new gain only once its current ramp has finished, so a sweep of the control
// cannot restart the ramp on every block.
void setGainUnlessRamping (dsp::Gain<float>& stage, float gain)
{
    if (! stage.isSmoothing())
        stage.setGainLinear (gain);
}

// Above half the design rate the cookbook designs give unstable filters (graphic-EQ band 6 sits
// at 19,323 Hz, above the Nyquist frequency of a 32 kHz session). Since the EQ stages run even
// while switched out, an unstable filter would reach the output through the mixer, so every
// design frequency is held a safe distance below half the design rate.
float stableFrequency (float frequency, double designRate) { return jmin (frequency, (float) (0.45 * designRate)); }
} // namespace

int Lumora318AudioProcessor::getChannelCount() const
{
    return jmin (getMainBusNumInputChannels(), getMainBusNumOutputChannels());
}

int Lumora318AudioProcessor::getQuality (bool& offlineBranch) const
{
    const bool isLogicOrProTools = hostType == PluginHostType::AppleLogic || hostType == PluginHostType::AvidProTools;
    offlineBranch = isNonRealtime() && ! isLogicOrProTools;
    const auto quality = (int) (offlineBranch ? oversamplingOffline : oversamplingOnline)->get();
    return jlimit (1, 3, quality);
}

void Lumora318AudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto channels = (uint32) getChannelCount();
    bool offline = false;
    const auto factor = 1 << (getQuality (offline) - 1);
    const auto rate = getSampleRate() > 0.0 ? getSampleRate() : sampleRate;
    const auto maxBlock = (uint32) jmax (0, samplesPerBlock);

    const dsp::ProcessSpec hostSpec { sampleRate, maxBlock, channels };
    const dsp::ProcessSpec oversampledSpec { (double) (float) (factor * rate), maxBlock * (uint32) factor, channels };

    for (auto* stage : { &inputGainStage, &outputGainStage })
    {
        stage->prepare (hostSpec);
        stage->setRampDurationSeconds (0.01);
    }

    makeupGainStage.prepare (oversampledSpec);
    makeupGainStage.setRampDurationSeconds (0.01);

    compressor.setRampDurationSeconds (0.01);

    for (auto* filter : allFilters (*this))
        filter->prepare (oversampledSpec);

    sidechainBlock = dsp::AudioBlock<float> (sidechainStorage, channels, oversampledSpec.maximumBlockSize, 16);
    gainBlock = dsp::AudioBlock<float> (gainStorage, channels, oversampledSpec.maximumBlockSize, 16);

    resetOversampling();

    compressor.prepare (oversampledSpec);

    for (auto* stage : { &tubeStage1, &tubeStage2, &tubeStage3 })
        stage->prepare (oversampledSpec);

    bypassMixer.prepare (hostSpec);

    for (auto* mixer : { &preEqMixer, &postEqMixer, &compressorMixer, &tubeMixer })
    {
        mixer->prepare (oversampledSpec);
        mixer->setWetLatency (0.0f);
    }

    gainReductionMeter.reset (roundToInt (0.0001 * getSampleRate()));

    updateParameters();
    reset();
}

void Lumora318AudioProcessor::releaseResources() { resetOversampling(); }

void Lumora318AudioProcessor::resetOversampling()
{
    const auto channels = getChannelCount();
    bool offline = false;
    const auto quality = getQuality (offline);

    oversampler = std::make_unique<dsp::Oversampling<float>> (
        (size_t) (channels == 1 || channels == 2 ? channels : 2), (size_t) (quality - 1),
        dsp::Oversampling<float>::filterHalfBandFIREquiripple, offline, true);
    oversampler->initProcessing ((size_t) jmax (0, getBlockSize()));

    updateLatency();
}

void Lumora318AudioProcessor::updateLatency()
{
    const auto latency = oversampler->getLatencyInSamples();

    if (latency != (float) getLatencySamples())
        setLatencySamples ((int) latency);

    bypassMixer.setWetLatency ((float) jlimit (0, 1024, getLatencySamples()));
}

void Lumora318AudioProcessor::reset()
{
    // State restores call this on the message thread while the host may be processing.
    const ScopedLock sl (getCallbackLock());

    inputGainStage.reset();
    outputGainStage.reset();

    oversampler->reset();

    for (auto* filter : allFilters (*this))
        filter->reset();

    for (auto* mixer : { &bypassMixer, &preEqMixer, &postEqMixer, &compressorMixer, &tubeMixer })
        mixer->reset();

    updateLatency();
}

void Lumora318AudioProcessor::updateParameters()
{
    // Gain stages: the two boost settings lie 12 dB apart and the output offset always cancels
    // the input offset.
    const bool boost = isOn (gainPlus10Enabled);
    const float inputOffset = boost ? 20.0f : 8.0f;
    const float outputOffset = boost ? -20.0f : -8.0f;

    setGainUnlessRamping (inputGainStage, dbToGain (inputGain->get() + inputOffset));
    setGainUnlessRamping (outputGainStage, dbToGain (outGain->get() + outputOffset));
    setGainUnlessRamping (makeupGainStage, dbToGain (makeupGain->get()));

    compressor.setThreshold (threshold->get());
    compressor.setRatio (ratio->get());
    compressor.setRelease (release->get());
    compressor.setAttack (attack->get());
    compressor.setKnee (17.5f);
    compressor.setOutputGain (outGain->get());

    tubeStage1.clipThreshold = 0.01f;
    tubeStage1.mode = 0;
    tubeStage2.clipThreshold = 0.2f;
    tubeStage2.mode = 0;
    tubeStage3.clipThreshold = 0.23f;
    tubeStage3.mode = 6;
    tubeStage3.clipCeiling = 1.9952623f;
    tubeStage3.rectifiedLevelDb = inputGain->get() - 60.0f;

    for (auto* stage : { &tubeStage1, &tubeStage2, &tubeStage3 })
    {
        stage->inputGainDb.setTargetValue (-22.0f);
        stage->useInputGain = true;
        stage->outputGainDb.setTargetValue (22.0f);
        stage->useOutputGain = true;
    }

    // Fresh coefficient sets on every call, written in place into each filter's shared set so
    // that all channels change together, the filter memories stay and nothing is allocated.
    // The design rate follows the oversampler that actually runs: a quality or render-mode
    // change reaches the chain only with the next preparation, and until then the filters must
    // keep matching the rate they run at.
    const double designRate = (double) oversampler->getOversamplingFactor() * getSampleRate();

    using Designs = dsp::IIR::ArrayCoefficients<float>;
    const auto peak = [designRate] (float frequency, float q, float gain)
    { return Designs::makePeakFilter (designRate, stableFrequency (frequency, designRate), q, gain); };

    const auto sidechainHF = peak (sidechainHFHz->get(), 0.723f, dbToGain (-sidechainHFdB->get()));
    const auto sidechainLF = peak (sidechainLFHz->get(), 0.43f, dbToGain (-sidechainLFdB->get()));
    *sidechainHFFilter.state = sidechainHF;
    *sidechainLFFilter.state = sidechainLF;
    *listenHFFilter.state = sidechainHF;
    *listenLFFilter.state = sidechainLF;

    const std::array<std::array<float, 6>, 6> bands {
        Designs::makeLowShelf (designRate, stableFrequency (26.271f, designRate), 0.375f, dbToGain (gEQgain1->get())),
        peak (101.51f, 0.346f, dbToGain (gEQgain2->get())),
        peak (579.81f, 0.464f, dbToGain (gEQgain3->get())),
        peak (2000.0f, 0.567f, dbToGain (gEQgain4->get())),
        Designs::makeHighShelf (designRate, stableFrequency (3729.2f, designRate), 0.444f, dbToGain (gEQgain5->get())),
        Designs::makeHighShelf (designRate, stableFrequency (19323.0f, designRate), 0.351f, dbToGain (gEQgain6->get())),
    };

    const auto filters = allFilters (*this);

    for (size_t band = 0; band < 6; ++band)
    {
        *filters[4 + band]->state = bands[band];
        *filters[10 + band]->state = bands[band];
    }

    const bool eqOn = isOn (gEQEnabled), eqPre = isOn (eqIsPreComp);
    preEqMixer.setWetMixProportion (eqPre && eqOn ? 1.0f : 0.0f);
    compressorMixer.setWetMixProportion (isOn (compressorEnabled) ? 1.0f : 0.0f);
    tubeMixer.setWetMixProportion (isOn (tspEnabled) ? 1.0f : 0.0f);
    postEqMixer.setWetMixProportion (! eqPre && eqOn ? 1.0f : 0.0f);
    bypassMixer.setWetMixProportion (isOn (pluginEnabled) ? 1.0f : 0.0f);
}

void Lumora318AudioProcessor::processBlock (AudioBuffer<float>& buffer, MidiBuffer&)
{
    ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();

    for (auto ch = getTotalNumInputChannels(); ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    const auto channels = (size_t) jmin (getChannelCount(), buffer.getNumChannels());
    const auto factor = (int) oversampler->getOversamplingFactor();

    // A host may hand over more samples than it promised in prepareToPlay; such a block runs in
    // pieces no longer than what every buffer of the chain was sized for.
    const int maxPiece = jmin (getBlockSize(), (int) sidechainBlock.getNumSamples() / factor);

    if (channels == 0 || maxPiece <= 0 || (size_t) sidechainBlock.getNumChannels() < channels)
        return;

    auto mainBlock = dsp::AudioBlock<float> (buffer).getSubsetChannelBlock (0, channels);

    for (int start = 0; start < numSamples; start += maxPiece)
        processPiece (mainBlock.getSubBlock ((size_t) start, (size_t) jmin (maxPiece, numSamples - start)));

    const auto levelOf = [&buffer, numSamples] (int channel)
    {
        const auto range = FloatVectorOperations::findMinAndMax (buffer.getReadPointer (channel), numSamples);
        return Decibels::gainToDecibels (jmax (std::abs (range.getStart()), std::abs (range.getEnd())));
    };

    peakLevelLeft = levelOf (0);
    peakLevelRight = getTotalNumInputChannels() < 2 ? peakLevelLeft : levelOf (1);

    const bool enabled = isOn (pluginEnabled);
    outputLevelLeft.store (enabled ? peakLevelLeft : -100.0f);
    outputLevelRight.store (enabled ? peakLevelRight : -100.0f);
}

void Lumora318AudioProcessor::processPiece (dsp::AudioBlock<float> mainBlock)
{
    const auto channels = mainBlock.getNumChannels();

    sidechainBlock.clear();
    gainBlock.clear();

    updateParameters();

    bypassMixer.pushDrySamples (mainBlock);

    inputGainStage.process (dsp::ProcessContextReplacing<float> (mainBlock));

    oversampledBlock = oversampler->processSamplesUp (mainBlock);
    const auto n = oversampledBlock.getNumSamples();

    preEqMixer.pushDrySamples (oversampledBlock);

    for (auto* filter : { &preEqFilter1, &preEqFilter2, &preEqFilter3, &preEqFilter4, &preEqFilter5, &preEqFilter6 })
        processFilter (*filter, oversampledBlock);

    preEqMixer.mixWetSamples (oversampledBlock);

    // The detector hears the audio after the EQ in front of the compressor, but never the listen
    // curves. Only this block's samples are filtered, so the skipped tail of the storage never
    // runs through the filter memories.
    auto sidechain = sidechainBlock.getSubBlock (0, n);
    sidechain.copyFrom (oversampledBlock);

    if (isOn (sidechainEnabled))
    {
        processFilter (sidechainHFFilter, sidechain);
        processFilter (sidechainLFFilter, sidechain);
    }

    if (isOn (sidechainListen))
    {
        processFilter (listenHFFilter, oversampledBlock);
        processFilter (listenLFFilter, oversampledBlock);
    }

    compressorMixer.pushDrySamples (oversampledBlock);

    float reduction = 0.0f;

    for (size_t ch = 0; ch < channels; ++ch)
    {
        auto* gains = gainBlock.getChannelPointer (ch);
        compressor.getGainFromSidechainSignal (sidechain.getChannelPointer (ch), gains, (int) n, (int) ch);

        const float smallest = n > 0 ? FloatVectorOperations::findMinimum (gains, (int) n) : 0.0f;
        const float r = Decibels::gainToDecibels (smallest) - compressor.outputGainDb.getNextValue();
        reduction = ch == 0 ? r : jmin (reduction, r);
    }

    for (size_t ch = 0; ch < channels; ++ch)
        FloatVectorOperations::multiply (oversampledBlock.getChannelPointer (ch), gainBlock.getChannelPointer (ch),
                                         (int) n);

    makeupGainStage.process (dsp::ProcessContextReplacing<float> (oversampledBlock));

    gainReductionMeter.setTargetValue (isOn (pluginEnabled) && isOn (compressorEnabled) ? reduction : 0.0f);

    compressorMixer.mixWetSamples (oversampledBlock);

    tubeMixer.pushDrySamples (oversampledBlock);

    for (auto* stage : { &tubeStage1, &tubeStage3, &tubeStage2 })
        stage->process (dsp::ProcessContextReplacing<float> (oversampledBlock));

    tubeMixer.mixWetSamples (oversampledBlock);

    postEqMixer.pushDrySamples (oversampledBlock);

    for (auto* filter :
         { &postEqFilter1, &postEqFilter2, &postEqFilter3, &postEqFilter4, &postEqFilter5, &postEqFilter6 })
        processFilter (*filter, oversampledBlock);

    postEqMixer.mixWetSamples (oversampledBlock);

    oversampler->processSamplesDown (mainBlock);

    outputGainStage.process (dsp::ProcessContextReplacing<float> (mainBlock));

    bypassMixer.mixWetSamples (mainBlock);
}

//==============================================================================
// State, presets and preferences.

#if LUMORA_HAS_BINARY_DATA
#include "BinaryData.h"
#endif

namespace
{
const char* const stateTag = "LUMORA318SETTINGS";
const char* const prefsTag = "Lumora318Prefs";
const char* const versionText = "1.0.1";

// Parameter names are their identifiers; this is only a bound long enough for every one of them.
constexpr int parameterNameLength = 1024;

const char* flagText (bool flag) { return flag ? "true" : "false"; }

// The parameter classes keep their normalised accessors private; the base class offers them.
float normalisedValue (const AudioProcessorParameter& parameter) { return parameter.getValue(); }
float normalisedDefault (const AudioProcessorParameter& parameter) { return parameter.getDefaultValue(); }

// Replaces `file` with exactly these bytes, or leaves it as it was and says why. The bytes go to a
// temporary file beside it, which then takes its place. The framework's file stream does not
// report a short write (a full disk, a quota) as an error, so the size on disk is checked before
// the swap.
Result replaceFileContent (const File& file, const void* data, size_t size)
{
    TemporaryFile temp (file);

    {
        FileOutputStream out (temp.getFile());

        if (! out.openedOk())
            return Result::fail ("cannot create a file in " + file.getParentDirectory().getFullPathName() + " ("
                                 + out.getStatus().getErrorMessage() + ")");

        out.write (data, size);
        out.flush();

        if (out.getStatus().failed())
            return Result::fail ("cannot write the file (" + out.getStatus().getErrorMessage() + ")");
    }

    if (temp.getFile().getSize() != (int64) size)
        return Result::fail ("the disk did not take the whole file");

    if (! temp.overwriteTargetFileWithTemporary())
        return Result::fail ("cannot replace " + file.getFullPathName());

    return Result::ok();
}

// The framework's decimal parser gathers an exponent's digits in an int without a bound, so ten
// or more of them overflow it. Beyond six digits any exponent makes a double 0 or infinite, so a
// longer one is cut to six nines (keeping its sign) before the text reaches the parser.
String withBoundedExponent (const String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();

    if (*p == '-' || *p == '+')
        ++p;

    bool hasDigits = false;

    for (; p.isDigit(); ++p)
        hasDigits = true;

    if (*p == '.')
        for (++p; p.isDigit(); ++p)
            hasDigits = true;

    if (! hasDigits || (*p != 'e' && *p != 'E'))
        return text;

    ++p;

    if (*p == '-' || *p == '+')
        ++p;

    while (*p == '0')
        ++p;

    const auto exponentStart = p;
    int digits = 0;

    for (; p.isDigit(); ++p)
        ++digits;

    if (digits <= 6)
        return text;

    return String (text.getCharPointer(), exponentStart) + "999999" + String (p);
}

// Numbers in our documents come from hosts, files and users, so they may be anything the
// framework's decimal parser accepts, including "nan", "inf" and exponents beyond a float. A
// normalised value is 0..1 by definition: NaN reads like text without a number (0) and anything
// else is brought into 0..1 before it reaches a parameter (a switch keeps its on/off meaning).
float readNormalised (const XmlElement& xml, StringRef name)
{
    const auto value = withBoundedExponent (xml.getStringAttribute (name)).getDoubleValue();

    if (std::isnan (value))
        return 0.0f;

    return (float) jlimit (0.0, 1.0, value);
}

// The leading decimal integer of a text, as the framework reads it (white space, an optional
// minus, digits; 0 when there are none), but saturated to the int range: the framework's own
// conversion overflows on the most negative value.
int readLeadingInt (const String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';

    if (negative)
        ++p;

    constexpr int64 limit = (int64) std::numeric_limits<int>::max() + 1;
    int64 magnitude = 0;

    while (p.isDigit())
        magnitude = jmin (limit, magnitude * 10 + (int64) (p.getAndAdvance() - '0'));

    return (int) jlimit ((int64) std::numeric_limits<int>::min(), (int64) std::numeric_limits<int>::max(),
                         negative ? -magnitude : magnitude);
}

bool isPresetFileName (const File& file) { return file.getFileName().toUpperCase().endsWith (".XML"); }

// True when a folder between `root` (not included) and `folder` (included) is a symbolic link:
// writing there would land somewhere else than the path says.
bool leadsThroughLink (const File& root, const File& folder)
{
    for (auto f = folder; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;

    return false;
}

// One file entry, complete or not at all: a preset of the same path is either the old one or the
// whole new one.
bool writeEntry (ZipFile& archive, int index, const File& target)
{
    std::unique_ptr<InputStream> in (archive.createStreamForEntry (index));

    if (in == nullptr || target.getParentDirectory().createDirectory().failed())
        return false;

    MemoryBlock content;
    in->readIntoMemoryBlock (content);
    return replaceFileContent (target, content.getData(), content.getSize()).wasOk();
}

// Unpacks in archive order and stops at the first entry that cannot be placed or written. An
// entry that would land outside the folder, pass through a linked folder or make a link of its
// own is such an entry: nothing of it is written, and nothing is deleted for it.
void unpackPresets (ZipFile& archive, const File& folder)
{
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto* entry = archive.getEntry (i);
        const auto path = entry->filename.replaceCharacter ('\\', '/');

        if (path.isEmpty())
            continue;

        const auto target = folder.getChildFile (path);

        if (! target.isAChildOf (folder) || entry->isSymbolicLink
            || leadsThroughLink (folder, target.getParentDirectory()))
            return;

        if (path.endsWithChar ('/'))
        {
            if (target.createDirectory().failed())
                return;

            continue;
        }

        if (! writeEntry (archive, i, target))
            return;

        target.setCreationTime (entry->fileTime);
        target.setLastModificationTime (entry->fileTime);
        target.setLastAccessTime (entry->fileTime);
    }
}
} // namespace

bool Lumora318AudioProcessor::isSlotBCurrent() const { return normalisedValue (*isPresetB) >= 0.5f; }

ValueTree& Lumora318AudioProcessor::currentSlotTree() { return isSlotBCurrent() ? presetTreeB : presetTreeA; }

File& Lumora318AudioProcessor::currentSlotFile() { return presetFilePath[isSlotBCurrent() ? 1 : 0]; }

XmlElement Lumora318AudioProcessor::createStateDocument()
{
    const ScopedLock lock (stateLock);

    XmlElement xml (stateTag);
    xml.setAttribute ("pluginVersion", versionText);
    xml.setAttribute ("presetName", presetName);

    for (auto* parameter : getParameters())
        xml.setAttribute (parameter->getName (parameterNameLength), (double) parameter->getValue());

    return xml;
}

ValueTree Lumora318AudioProcessor::slotTreeFrom (const XmlElement& xml)
{
    // Every attribute as text, as written; of a name given twice, the first, which is the one a
    // document's reader applies. The framework's own conversion would also turn a value that
    // starts with "base64:" into binary data and take in child elements, which no document of
    // ours has but a damaged file may.
    ValueTree tree (xml.getTagName());

    for (int i = 0; i < xml.getNumAttributes(); ++i)
        if (const Identifier name (xml.getAttributeName (i)); ! tree.hasProperty (name))
            tree.setProperty (name, xml.getAttributeValue (i), nullptr);

    return tree;
}

XmlElement Lumora318AudioProcessor::getStateAsXml (bool isSavingToPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isSavingToPresetFile? " << flagText (isSavingToPresetFile)
              << std::endl;

    const ScopedLock lock (stateLock);
    auto xml = createStateDocument();

    std::cerr << (isSlotBCurrent() ? "Saving Preset B ValueTree" : "Saving Preset A ValueTree") << std::endl;
    currentSlotTree() = slotTreeFrom (xml);

    return xml;
}

void Lumora318AudioProcessor::loadStateFromXml (XmlElement* xml, bool isLoadingFromPresetFile)
{
    std::cerr << "Calling Processor: getStateAsXml - isLoadingFromPresetFile? " << flagText (isLoadingFromPresetFile)
              << std::endl;

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateTag))
        return;

    const ScopedLock lock (stateLock);

    // A parameter the document does not mention keeps its value.
    for (auto* parameter : getParameters())
    {
        const auto name = parameter->getName (parameterNameLength);

        if (xml->hasAttribute (name))
            parameter->setValue (readNormalised (*xml, name));
    }

    presetName = normalisedValue (*masterPresetLoaded) >= 0.5f ? xml->getStringAttribute ("presetName") : String();

    // isPresetB is never in a document, so this is the slot that was current before the call.
    currentSlotTree() = slotTreeFrom (*xml);

    reset();
}

void Lumora318AudioProcessor::getStateInformation (MemoryBlock& destData)
{
    copyXmlToBinary (getStateAsXml (false), destData);
}

void Lumora318AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The framework's binary XML block: magic, length, text. Unpacked here rather than by the
    // framework so that the text passes our own parsing guard before the framework's parser.
    std::unique_ptr<XmlElement> xml;

    if (data != nullptr && sizeInBytes > 8 && ByteOrder::littleEndianInt (data) == 0x21324356)
    {
        const auto length = (int) ByteOrder::littleEndianInt (addBytesToPointer (data, 4));

        if (length > 0)
            xml = parseXmlDocument (addBytesToPointer (data, 8), (size_t) jmin (sizeInBytes - 8, length));
    }

    loadStateFromXml (xml.get(), false);
}

void Lumora318AudioProcessor::createPluginPrefsFolder()
{
    pluginFolder = File::getSpecialLocation (File::userMusicDirectory)
                       .getChildFile ("Audio Music Apps")
                       .getChildFile ("Plug-In Settings")
                       .getChildFile ("Tirvel")
                       .getChildFile ("Lumora MX-318");

    if (! pluginFolder.hasWriteAccess())
    {
        fileErrorText << "Disk permissions failure - will not be able to save preferences or presets.\r";
        return;
    }

    // Something else than a folder at that path counts as a folder we cannot create.
    if (! pluginFolder.isDirectory() && pluginFolder.createDirectory().failed())
    {
        fileErrorText << "Failed to access or create plugin specific subfolder.\r";
        return;
    }

#if LUMORA_HAS_BINARY_DATA
    installFactoryPresets (BinaryData::presets_zip, (size_t) BinaryData::presets_zipSize, pluginFolder);
#endif

    prefsFolder = pluginFolder.getParentDirectory().getChildFile ("Preferences");

    if (! prefsFolder.isDirectory() && prefsFolder.createDirectory().failed())
    {
        fileErrorText << "Failed to access or create plugin preferences path.\r";
        return;
    }

    prefsFile = prefsFolder.getChildFile ("lumora318_prefs.xml");

    if (! prefsFile.exists())
    {
        savePrefs();
        return;
    }

    const auto prefs = readXmlDocument (prefsFile);

    if (prefs == nullptr || ! prefs->getTagName().equalsIgnoreCase (prefsTag))
        return;

    auto readOrDefault = [&prefs] (const char* name, float missing)
    { return prefs->hasAttribute (name) ? readNormalised (*prefs, name) : missing; };

    oversamplingOnline->setValueNotifyingHost (
        readOrDefault ("oversamplingOnline", normalisedDefault (*oversamplingOnline)));
    oversamplingOffline->setValueNotifyingHost (
        readOrDefault ("oversamplingOffline", normalisedDefault (*oversamplingOffline)));
    showTooltips->setValueNotifyingHost (
        readOrDefault ("showTooltips", normalisedDefault (*showTooltips) != 0.0f ? 1.0f : 0.0f));

    if (prefs->hasAttribute ("uiWidth"))
        uiWidth = readLeadingInt (prefs->getStringAttribute ("uiWidth"));

    if (prefs->hasAttribute ("uiHeight"))
        uiHeight = readLeadingInt (prefs->getStringAttribute ("uiHeight"));
}

void Lumora318AudioProcessor::savePrefs()
{
    XmlElement prefs (prefsTag);
    prefs.setAttribute ("pluginVersion", versionText);
    prefs.setAttribute ("oversamplingOnline", (double) normalisedValue (*oversamplingOnline));
    prefs.setAttribute ("oversamplingOffline", (double) normalisedValue (*oversamplingOffline));
    prefs.setAttribute ("showTooltips", normalisedValue (*showTooltips) >= 0.5f ? 1 : 0);
    prefs.setAttribute ("uiWidth", uiWidth);
    prefs.setAttribute ("uiHeight", uiHeight);

    // An empty prefsFile (a folder step failed) has no write access either.
    if (prefsFile.hasWriteAccess())
        writeXmlDocument (prefs, prefsFile);
}

Result Lumora318AudioProcessor::writeXmlDocument (const XmlElement& xml, const File& file)
{
    // Declaration, an empty line, attributes wrapped past 60 characters, CR LF line ends.
    XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    MemoryOutputStream text;
    xml.writeTo (text, format);
    return replaceFileContent (file, text.getData(), text.getDataSize());
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::parseXmlDocument (const void* utf8, size_t size)
{
    // Checked before a text is made of them: the framework's text conversion itself steps over a
    // broken multi-byte character without looking.
    if (utf8 == nullptr || size == 0 || size > (size_t) std::numeric_limits<int>::max()
        || ! CharPointer_UTF8::isValidString (static_cast<const char*> (utf8), (int) size))
        return {};

    return parseXmlDocument (String::fromUTF8 (static_cast<const char*> (utf8), (int) size));
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::readXmlDocument (const File& file)
{
    // Ours are a few kilobytes; a file far beyond that is not one of them and is not read whole.
    constexpr int64 maxDocumentBytes = 1 << 20;

    if (! file.existsAsFile() || file.getSize() > maxDocumentBytes)
        return {};

    MemoryBlock bytes;

    if (! file.loadFileAsData (bytes) || (int64) bytes.getSize() > maxDocumentBytes)
        return {};

    return parseXmlDocument (bytes.getData(), bytes.getSize());
}

std::unique_ptr<XmlElement> Lumora318AudioProcessor::parseXmlDocument (const String& text)
{
    // Our documents are a declaration and one element in UTF-8. The framework's parser has corners
    // that a damaged or hostile text can reach: it steps over a multi-byte character without
    // looking, so a broken one before the end runs past the text; it descends one call per nested
    // element, so a deep enough nesting exhausts a host thread's stack; it expands entities from a
    // DTD without a bound; and it loops forever on a processing instruction followed by text
    // inside an element. Texts that cannot be one of our documents in those ways are refused
    // before the parser (or any other text operation) sees them.
    const auto* raw = text.toRawUTF8();

    if (! CharPointer_UTF8::isValidString (raw, (int) std::strlen (raw)))
        return {};

    constexpr int maxMarkup = 64;

    const auto trimmed = text.trimStart();
    const auto afterDeclaration =
        trimmed.startsWith ("<?xml") ? trimmed.fromFirstOccurrenceOf ("?>", false, false) : trimmed;

    if (afterDeclaration.contains ("<?") || afterDeclaration.contains ("<!DOCTYPE"))
        return {};

    // The framework's parser also returns an element whose text ends before the element is
    // closed, with whatever attributes it read up to there: a file cut short would apply half.
    if (! afterDeclaration.trimEnd().endsWithChar ('>'))
        return {};

    int markup = 0;

    for (auto p = afterDeclaration.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++markup > maxMarkup)
            return {};

    return parseXML (text);
}

bool Lumora318AudioProcessor::isFlagSet (const var& value)
{
    if (! value.isString())
        return (bool) value;

    const auto text = value.toString();
    return readLeadingInt (text) != 0 || text.trim().equalsIgnoreCase ("true") || text.trim().equalsIgnoreCase ("yes");
}

void Lumora318AudioProcessor::installFactoryPresets (const void* archiveData, size_t archiveSize, const File& folder)
{
    // One preset at the top of the folder means the user has taken it over.
    for (const auto& entry : RangedDirectoryIterator (folder, false, "*", File::findFiles))
        if (isPresetFileName (entry.getFile()))
            return;

    // Complete before it is opened, or not unpacked at all.
    const auto archiveFile = folder.getChildFile ("presets.zip");

    if (replaceFileContent (archiveFile, archiveData, archiveSize).wasOk())
    {
        ZipFile archive (archiveFile);
        unpackPresets (archive, folder);
    }

    archiveFile.deleteFile();
}

//==============================================================================
AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Lumora318AudioProcessor(); }
