#pragma once

// The 28 parameters a host sees, in host order, which is also the order of their attributes in
// the state document and the preset files.
inline constexpr const char* registeredParameterIds[] = {
    "inputGain",
    "threshold",
    "outGain",
    "attack",
    "release",
    "ratio",
    "makeupGain",
    "sidechainLFHz",
    "sidechainHFHz",
    "sidechainLFdB",
    "sidechainHFdB",
    "gEQgain1",
    "gEQgain2",
    "gEQgain3",
    "gEQgain4",
    "gEQgain5",
    "gEQgain6",
    "pluginEnabled",
    "gainPlus10Enabled",
    "tspEnabled",
    "eqIsPreComp",
    "sidechainEnabled",
    "sidechainListen",
    "compressorEnabled",
    "gEQEnabled",
    "uiSkin",
    "masterPresetLoaded",
    "masterPresetModified",
};

static_assert (sizeof (registeredParameterIds) / sizeof (registeredParameterIds[0]) == 28);
