/*
 * Sets up the plug-in instance and answers the host's fixed questions. The constructor builds
 * every parameter from the shared parameter table, fills both preset slots from the default state,
 * loads the preferences and builds the oversampler. The destructor deletes only the parameters
 * that were never handed to the framework. Mono and stereo layouts are accepted only when the
 * input matches the output.
 */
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
    // This must come first: the slot trees below are built from the state, and resetOversampling
    // reads the oversampling parameters through getQuality, which would dereference null pointers
    // without them.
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

    // Builds the oversampler that reset, updateLatency and processBlock all dereference. Before
    // prepareToPlay the block size may still be zero, which jmax keeps from going negative.
    resetOversampling();

    PluginHostType host;
    hostDescription = host.getHostDescription();
    hostPath = PluginHostType::getHostPath();

    // Diagnostic lines go to standard error only.
    std::cerr << "Host: " << hostDescription << std::endl;
    std::cerr << "Host path: " << hostPath << std::endl;
}

Lumora318AudioProcessor::~Lumora318AudioProcessor()
{
    // Preferences are saved while every parameter pointer is still valid.
    savePrefs();

    for (const auto& row : lumora::parameterRows)
    {
        // Rows passed to addParameter belong to the framework, which deletes them, so deleting
        // them here too would free them twice.
        if (row.registered)
            continue;

        // Each row sets exactly one of the two member pointers, so a null float member means the
        // row is a switch.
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

// Each table row yields one parameter whose name is its identifier. A switch is on by default when
// its default is at least 0.5: for example, 1.0 gives on and 0.3 gives off.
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

        // Unregistered parameters stay invisible to the host, and this object owns them.
        if (row.registered)
            addParameter (made);
    }
}

// A placeholder so that every filter has a shared coefficient set; updateParameters later
// overwrites that set in place with the designed values.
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

// For example, stereo in with stereo out is accepted, but mono in with stereo out, or any surround
// output, is refused.
bool Lumora318AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& out = layouts.getMainOutputChannelSet();

    if (out != AudioChannelSet::mono() && out != AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

//==============================================================================
AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new Lumora318AudioProcessor(); }
