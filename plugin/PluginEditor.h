#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Lumora318AudioProcessor;

class Lumora318AudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit Lumora318AudioProcessorEditor (Lumora318AudioProcessor&);
    ~Lumora318AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;

private:
    Lumora318AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lumora318AudioProcessorEditor)
};
