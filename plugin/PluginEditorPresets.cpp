// The editor's preset browser and A/B slots: the preset name with its "* " marker, the menu,
// loading, saving and stepping through preset files, and switching and copying the two slots.

#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"

#include <iostream>

using namespace juce;

namespace
{
const Identifier modifiedProperty ("masterPresetModified");

String withMarker (const String& text) { return text.startsWith ("*") ? text : "* " + text; }
} // namespace

void Lumora318AudioProcessorEditor::populatePresetBrowser()
{
    refreshUIState();

    std::cerr << "Calling Editor: populatePresetBrowser" << std::endl;

    auto& presetSelect = *master->headbar->presetSelect;
    presetSelect.setButtonText (audioProcessor.presetName.isEmpty() ? String ("Init") : audioProcessor.presetName);

    const bool slotB = audioProcessor.isPresetB->get();
    const auto modified = (slotB ? audioProcessor.presetTreeB : audioProcessor.presetTreeA)[modifiedProperty];

    std::cerr << "Calling Editor: populatePresetBrowser: get " << (slotB ? "presetB" : "presetA") << " is modified?"
              << modified.toString() << std::endl;

    if (Lumora318AudioProcessor::isFlagSet (modified))
        presetSelect.setButtonText (withMarker (presetSelect.getButtonText()));

    msSincePresetLoad = 0;
    msSinceEditorOpen = 0;
}

void Lumora318AudioProcessorEditor::setPresetModified()
{
    std::cerr << "Calling Editor: setPresetModified" << std::endl;

    // Once per load, and not while the editor or a freshly loaded preset is still settling.
    if (audioProcessor.masterPresetModified->get() || msSincePresetLoad < settleMs)
        return;

    audioProcessor.masterPresetModified->setValueNotifyingHost (1.0f);

    const bool slotB = audioProcessor.isPresetB->get();
    (slotB ? audioProcessor.presetTreeB : audioProcessor.presetTreeA)
        .setProperty (modifiedProperty, true, slotB ? &undoManagerB : &undoManagerA);

    auto& presetSelect = *master->headbar->presetSelect;
    presetSelect.setButtonText (withMarker (presetSelect.getButtonText()));

    refreshUIState();
}

void Lumora318AudioProcessorEditor::togglePresetAB (Button*) { refreshUIState(); }

void Lumora318AudioProcessorEditor::copyPresetToOtherSlot() {}

void Lumora318AudioProcessorEditor::stepPreset (bool) {}

void Lumora318AudioProcessorEditor::showPresetMenu() {}
