#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Showing a loaded plug-in's editor the way a DAW does: in a window of the host's own, with the
// host's message loop running, so the editor's timers and its drawing really run.
namespace lumora::host
{
struct EditorOptions
{
    double seconds = 2.0; // how long each opening lasts
    int openings = 1; // opened and closed this many times, one after another
    bool renderAudio = false; // a sine runs through the plug-in on another thread meanwhile
    juce::Array<juce::Point<int>> clicks; // pointer clicks, in editor pixels, halfway through the last opening
    juce::File screenshot; // a PNG of the window at the end of the last opening
};

struct EditorReport
{
    bool opened = false;
    juce::String error;
    int width = 0, height = 0; // the window at the end of the last opening
    double cpuPercent = 0.0; // this process's CPU time over wall time, after the first second
    double measuredSeconds = 0.0;
    int blocksRendered = 0;
};

// The instance must be prepared for the rate and block size given here.
EditorReport showEditor (juce::AudioPluginInstance&, const EditorOptions&, double sampleRate, int blockSize);
} // namespace lumora::host
