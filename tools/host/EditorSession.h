#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Showing a loaded plug-in's editor the way a DAW does: in a window of the host's own, with the
// host's message loop running, so the editor's timers and its drawing really run.
namespace lumora::host
{
// What a user does to the editor: a click at a point in editor pixels, typed text, one key by its
// X name ("Return", "Tab"), or a pause of some seconds.
struct UserAction
{
    enum class Kind
    {
        click,
        type,
        key,
        wait
    };

    Kind kind = Kind::click;
    juce::Point<int> point;
    juce::String text;
    double seconds = 0.0;
};

struct EditorOptions
{
    // How long each opening lasts, and how many openings, one after another.
    double seconds = 2.0;
    int openings = 1;

    // A sine runs through the plug-in on another thread meanwhile.
    bool renderAudio = false;

    // Done in this order halfway through the last opening.
    juce::Array<UserAction> actions;

    // A PNG of the window, or of the whole screen, at the end of the last opening.
    juce::File screenshot;
    bool wholeScreen = false;
};

struct EditorReport
{
    bool opened = false;
    juce::String error;
    // The window at the end of the last opening.
    int width = 0, height = 0;

    // This process's CPU time over wall time, after the first second of the last opening.
    double cpuPercent = 0.0;
    double measuredSeconds = 0.0;
    int blocksRendered = 0;
};

// The instance must be prepared for the rate and block size given here.
EditorReport showEditor (juce::AudioPluginInstance&, const EditorOptions&, double sampleRate, int blockSize);
} // namespace lumora::host
