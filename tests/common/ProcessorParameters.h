/*
 * Builds a lookup from an identifier string to one of the processor's public parameter members,
 * read from a live processor `p`. The map holds plain pointers that `p` keeps, so it does not
 * delete them and they are usable only while `p` exists.
 */
#pragma once

#include "plugin/PluginProcessor.h"

#include <map>

// Every one of the 36 parameter members by identifier, written out here rather than taken from
// the product's own table, so that the tests check that table instead of repeating it.
inline std::map<juce::String, juce::RangedAudioParameter*> parametersByIdentifier (Lumora318AudioProcessor& p)
{
    // A std::map orders its keys by comparison, so iterating it visits the parameters
    // alphabetically, not in this order. If the same identifier were listed twice, the map would
    // keep only the first entry and hold fewer than 36.
    return {
        { "inputGain", p.inputGain },
        { "threshold", p.threshold },
        { "outGain", p.outGain },
        { "mix", p.mix },
        { "attack", p.attack },
        { "release", p.release },
        { "ratio", p.ratio },
        { "makeupGain", p.makeupGain },
        { "sidechainLFHz", p.sidechainLFHz },
        { "sidechainHFHz", p.sidechainHFHz },
        { "sidechainLFdB", p.sidechainLFdB },
        { "sidechainHFdB", p.sidechainHFdB },
        { "gEQgain1", p.gEQgain1 },
        { "gEQgain2", p.gEQgain2 },
        { "gEQgain3", p.gEQgain3 },
        { "gEQgain4", p.gEQgain4 },
        { "gEQgain5", p.gEQgain5 },
        { "gEQgain6", p.gEQgain6 },
        { "v1bias", p.v1bias },
        { "v2bias", p.v2bias },
        { "v3bias", p.v3bias },
        { "pluginEnabled", p.pluginEnabled },
        { "gainPlus10Enabled", p.gainPlus10Enabled },
        { "tspEnabled", p.tspEnabled },
        { "eqIsPreComp", p.eqIsPreComp },
        { "sidechainEnabled", p.sidechainEnabled },
        { "sidechainListen", p.sidechainListen },
        { "compressorEnabled", p.compressorEnabled },
        { "gEQEnabled", p.gEQEnabled },
        { "uiSkin", p.uiSkin },
        { "showTooltips", p.showTooltips },
        { "oversamplingOnline", p.oversamplingOnline },
        { "oversamplingOffline", p.oversamplingOffline },
        { "masterPresetLoaded", p.masterPresetLoaded },
        { "masterPresetModified", p.masterPresetModified },
        { "isPresetB", p.isPresetB },
    };
}
