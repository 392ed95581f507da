#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Binds a panel control to a parameter by hand: configures the control from the parameter and
// appends the pair to the editor's two parallel lists, where the control at index i belongs to
// the parameter at index i. The binders set no value; the editor's timer fills it in.
struct TirWidget
{
    static void addWidget (juce::Slider& slider, juce::AudioParameterFloat& parameter, juce::Slider::Listener* listener,
                           juce::Array<juce::Slider*>& sliderList,
                           juce::Array<juce::AudioParameterFloat*>& parameterList, const juce::String& tooltip,
                           bool showValuePopup);

    static void addWidget (juce::Button& button, juce::AudioParameterBool& parameter, juce::Button::Listener* listener,
                           juce::Array<juce::Button*>& buttonList,
                           juce::Array<juce::AudioParameterBool*>& parameterList, const juce::String& tooltip);
};
