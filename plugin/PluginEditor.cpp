#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

using namespace juce;

Lumora318AudioProcessorEditor::Lumora318AudioProcessorEditor (Lumora318AudioProcessor& p)
    : AudioProcessorEditor (p), processor (p)
{
    setSize (processor.uiWidth, processor.uiHeight);
}

Lumora318AudioProcessorEditor::~Lumora318AudioProcessorEditor() = default;

void Lumora318AudioProcessorEditor::paint (Graphics& g) { g.fillAll (Colours::black); }
