// The processor's audio engine: preparation, oversampling and latency, the mapping of parameters to
// processing settings, and the processing chain with its meters.

#include "plugin/PluginProcessor.h"

using namespace juce;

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
    {
        const auto piece = mainBlock.getSubBlock ((size_t) start, (size_t) jmin (maxPiece, numSamples - start));

        if (stageTimes != nullptr)
            processPiece<true> (piece);
        else
            processPiece<false> (piece);
    }

    const auto metersStart = stageTimes != nullptr ? Time::getHighResolutionTicks() : 0;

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

    if (stageTimes != nullptr)
        stageTimes->ticks[StageTimes::meters] += Time::getHighResolutionTicks() - metersStart;
}

template <bool timed>
void Lumora318AudioProcessor::processPiece (dsp::AudioBlock<float> mainBlock)
{
    // Laps of the stage clock; compiled away in the untimed chain.
    auto lapStart = timed ? Time::getHighResolutionTicks() : 0;
    const auto lap = [this, &lapStart] (StageTimes::Stage stage)
    {
        if constexpr (timed)
        {
            const auto now = Time::getHighResolutionTicks();
            stageTimes->ticks[stage] += now - lapStart;
            lapStart = now;
        }
        else
        {
            ignoreUnused (this, lapStart, stage);
        }
    };

    const auto channels = mainBlock.getNumChannels();

    // The side-chain and gain blocks need no clearing: the piece's side-chain samples are copied
    // in and the gain computer writes a gain for every one of them before anything reads them.
    updateParameters();
    lap (StageTimes::parameters);

    bypassMixer.pushDrySamples (mainBlock);

    inputGainStage.process (dsp::ProcessContextReplacing<float> (mainBlock));

    oversampledBlock = oversampler->processSamplesUp (mainBlock);
    const auto n = oversampledBlock.getNumSamples();
    lap (StageTimes::upsampling);

    preEqMixer.pushDrySamples (oversampledBlock);

    for (auto* filter : { &preEqFilter1, &preEqFilter2, &preEqFilter3, &preEqFilter4, &preEqFilter5, &preEqFilter6 })
        processFilter (*filter, oversampledBlock);

    preEqMixer.mixWetSamples (oversampledBlock);
    lap (StageTimes::preEq);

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

    lap (StageTimes::sidechain);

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
    lap (StageTimes::compressor);

    tubeMixer.pushDrySamples (oversampledBlock);

    for (auto* stage : { &tubeStage1, &tubeStage3, &tubeStage2 })
        stage->process (dsp::ProcessContextReplacing<float> (oversampledBlock));

    tubeMixer.mixWetSamples (oversampledBlock);
    lap (StageTimes::tubes);

    postEqMixer.pushDrySamples (oversampledBlock);

    for (auto* filter :
         { &postEqFilter1, &postEqFilter2, &postEqFilter3, &postEqFilter4, &postEqFilter5, &postEqFilter6 })
        processFilter (*filter, oversampledBlock);

    postEqMixer.mixWetSamples (oversampledBlock);
    lap (StageTimes::postEq);

    oversampler->processSamplesDown (mainBlock);

    outputGainStage.process (dsp::ProcessContextReplacing<float> (mainBlock));

    bypassMixer.mixWetSamples (mainBlock);
    lap (StageTimes::downsampling);
}
