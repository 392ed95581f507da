/*
 * Describes each parameter of the processor as one constant row holding its identifier, label,
 * range, step, default, whether it is registered, and a pointer to the processor member that holds
 * it. Two constexpr builders fill every row, so a continuous row carries a float member and a null
 * bool member, and a switch row carries the reverse. The whole table is evaluated at compile time,
 * and its length is checked there.
 */
#pragma once

#include "plugin/PluginProcessor.h"

#include <iterator>

namespace lumora
{
using juce::AudioParameterBool;
using juce::AudioParameterFloat;
using P = Lumora318AudioProcessor;

// The one place that knows the parameter set: the processor makes its 36 parameters from it and
// the factory-preset generator writes its documents from it. Host indices follow the order of the
// registered rows, which is also the attribute order of the state document.
struct ParameterRow
{
    const char* identifier;
    const char* label;
    bool isSwitch;
    // A switch row fixes these at 0, 1 and 1, and its default becomes 1 for on or 0 for off.
    float minimum, maximum, step, defaultValue;
    // False for rows such as mix, the three tube biases, showTooltips, both quality rows and
    // isPresetB.
    bool registered;
    // Only one of the two member pointers is set, matching isSwitch; code reading a row picks the
    // pointer by that flag, since the other one is nullptr.
    AudioParameterFloat* Lumora318AudioProcessor::*floatMember;
    AudioParameterBool* Lumora318AudioProcessor::*boolMember;
};

// The range and default are in the control's own units (dB, seconds, Hz, percent), not normalised.
constexpr ParameterRow continuous (const char* id, const char* label, float mn, float mx, float step, float def,
                                   bool registered, AudioParameterFloat* P::*member)
{
    // Marks the row as not a switch and leaves boolMember null.
    return { id, label, false, mn, mx, step, def, registered, member, nullptr };
}

constexpr ParameterRow toggle (const char* id, const char* label, bool def, bool registered,
                               AudioParameterBool* P::*member)
{
    // The bool default maps to a float, so the row has the same numeric fields as a continuous
    // one; for example, true gives a default of 1.
    return { id, label, true, 0.0f, 1.0f, 1.0f, def ? 1.0f : 0.0f, registered, nullptr, member };
}

// Moving a registered row shifts every later host index and the attribute order of the state
// document.
inline constexpr ParameterRow parameterRows[] = {
    continuous ("inputGain", "Input Gain", -20.0f, 8.0f, 0.1f, 0.0f, true, &P::inputGain),
    continuous ("threshold", "Threshold", -20.0f, 20.0f, 0.1f, 0.0f, true, &P::threshold),
    continuous ("outGain", "Output Gain", -20.0f, 6.0f, 0.1f, 0.0f, true, &P::outGain),
    continuous ("mix", "Mix", 0.0f, 100.0f, 0.1f, 100.0f, false, &P::mix),
    continuous ("attack", "Attack Time S", 0.002f, 0.2f, 0.001f, 0.02f, true, &P::attack),
    continuous ("release", "Release Time S", 0.01f, 1.0f, 0.01f, 0.12f, true, &P::release),
    continuous ("ratio", "Ratio", 1.0f, 20.0f, 0.1f, 5.5f, true, &P::ratio),
    continuous ("makeupGain", "Makeup Gain", 0.0f, 10.0f, 0.1f, 0.0f, true, &P::makeupGain),
    continuous ("sidechainLFHz", "Sidechain LF Hz", 60.0f, 1000.0f, 0.1f, 200.0f, true, &P::sidechainLFHz),
    continuous ("sidechainHFHz", "Sidechain HF Hz", 600.0f, 10000.0f, 1.0f, 2000.0f, true, &P::sidechainHFHz),
    continuous ("sidechainLFdB", "Sidechain LF dB", -15.0f, 15.0f, 0.1f, 0.0f, true, &P::sidechainLFdB),
    continuous ("sidechainHFdB", "Sidechain HF dB", -15.0f, 15.0f, 0.1f, 0.0f, true, &P::sidechainHFdB),
    continuous ("gEQgain1", "GEQ 1 dB", -24.0f, 24.0f, 0.1f, 0.0f, true, &P::gEQgain1),
    continuous ("gEQgain2", "GEQ 2 dB", -8.0f, 8.0f, 0.1f, 0.0f, true, &P::gEQgain2),
    continuous ("gEQgain3", "GEQ 3 dB", -4.0f, 4.0f, 0.1f, 0.0f, true, &P::gEQgain3),
    continuous ("gEQgain4", "GEQ 4 dB", -4.0f, 4.0f, 0.1f, 0.0f, true, &P::gEQgain4),
    continuous ("gEQgain5", "GEQ 5 dB", -10.0f, 10.0f, 0.1f, 0.0f, true, &P::gEQgain5),
    continuous ("gEQgain6", "GEQ 6 dB", -20.0f, 20.0f, 0.1f, 0.0f, true, &P::gEQgain6),
    continuous ("v1bias", "Tube v1 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v1bias),
    continuous ("v2bias", "Tube v2 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v2bias),
    continuous ("v3bias", "Tube v3 bias", 0.0f, 1.0f, 0.01f, 0.22f, false, &P::v3bias),
    toggle ("pluginEnabled", "Plugin Enabled", true, true, &P::pluginEnabled),
    toggle ("gainPlus10Enabled", "Gain +10dB", false, true, &P::gainPlus10Enabled),
    toggle ("tspEnabled", "TSP Enabled", true, true, &P::tspEnabled),
    toggle ("eqIsPreComp", "EQ is pre compression", false, true, &P::eqIsPreComp),
    toggle ("sidechainEnabled", "Sidechain Enabled", false, true, &P::sidechainEnabled),
    toggle ("sidechainListen", "Sidechain Listen", false, true, &P::sidechainListen),
    toggle ("compressorEnabled", "Compressor Enabled", true, true, &P::compressorEnabled),
    toggle ("gEQEnabled", "Graphic EQ Enabled", true, true, &P::gEQEnabled),
    toggle ("uiSkin", "UI Skin", false, true, &P::uiSkin),
    toggle ("showTooltips", "Show Tooltips", true, false, &P::showTooltips),
    continuous ("oversamplingOnline", "Online Quality", 1.0f, 3.0f, 1.0f, 2.0f, false, &P::oversamplingOnline),
    continuous ("oversamplingOffline", "Offline Quality", 1.0f, 3.0f, 1.0f, 2.0f, false, &P::oversamplingOffline),
    toggle ("masterPresetLoaded", "Is Preset Loaded", false, true, &P::masterPresetLoaded),
    toggle ("masterPresetModified", "Is Preset Modified", false, true, &P::masterPresetModified),
    toggle ("isPresetB", "Is Preset B Selected", false, false, &P::isPresetB),
};

// Adding or removing a row stops the build until this count changes with it.
static_assert (std::size (parameterRows) == 36);
} // namespace lumora
