#pragma once

#include "ui/PluginUIMaster.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

class Lumora318AudioProcessor;

// The plug-in's window. It owns the whole component tree through one master component drawn at
// its native size and scaled to the window, binds the panels' controls to the processor's
// parameters by hand, keeps them in step with two timers, and drives the meters.
//
// The interface part lives in PluginEditor.cpp; the preset browser and the A/B slots in
// PluginEditorPresets.cpp.
class Lumora318AudioProcessorEditor : public juce::AudioProcessorEditor,
                                      public juce::Button::Listener,
                                      public juce::ComboBox::Listener,
                                      public juce::Slider::Listener,
                                      public juce::MultiTimer
{
public:
    explicit Lumora318AudioProcessorEditor (Lumora318AudioProcessor&);
    ~Lumora318AudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void timerCallback (int timerID) override;

    // Re-applies what the 50 ms timer does not copy: skin, bypass look, quality selectors,
    // latency line.
    void refreshUIState();

    //==============================================================================
    // Preset browser and A/B slots.
    void populatePresetBrowser();
    void togglePresetAB (juce::Button* button);
    void copyPresetToOtherSlot();
    void stepPreset (bool forward);
    void showPresetMenu();
    juce::PopupMenu createMenuFromDirectory (const juce::String& path, int depth);
    void loadPresetMenuAction (const juce::File& file);
    void savePresetMenuAction();
    void savePresetAs (const juce::File& chosen);
    void writePresetFile (const juce::File& file);
    void loadPreset (juce::File file);
    void setPresetModified();

    // Every preset file below `folder`, at any depth, in the order of their full paths compared
    // ignoring case; linked folders are not entered.
    static juce::Array<juce::File> findPresetFiles (const juce::File& folder);

    //==============================================================================
    // Timer ids: timer 1 pulls the parameters into the controls, timer 2 drives the meters.
    static constexpr int parameterTimer = 1;
    static constexpr int meterTimer = 2;

    // Timer-1 milliseconds after opening (or after a preset load) during which the compare
    // buttons switch no slot, window sizes are not remembered and nothing marks the preset
    // modified: the host settles the window and the controls take their values first.
    static constexpr juce::uint64 settleMs = 500;

    // Tooltip delays: shown after a short rest, or in effect never.
    static constexpr int tooltipDelayMs = 700;
    static constexpr int tooltipsOffDelayMs = 2147483647;

    // The members are open to the preset browser's methods and to the tests, like the panels'.
    juce::Array<juce::File> presetFileList;
    int timerStepMs = 50;
    juce::uint64 msSincePresetLoad = 0;
    juce::uint64 msSinceEditorOpen = 0;
    juce::Array<juce::Slider*> sliderList;
    juce::Array<juce::AudioParameterFloat*> sliderParamList;
    juce::Array<juce::Button*> buttonList;
    juce::Array<juce::AudioParameterBool*> buttonParamList;
    juce::TooltipWindow tooltipWindow { nullptr, tooltipDelayMs };
    juce::UndoManager undoManagerA;
    juce::UndoManager undoManagerB;
    juce::OpenGLContext openGLContext;
    int nativeWidth = 1241;
    int nativeHeight = 253;
    Lumora318AudioProcessor& audioProcessor;
    std::unique_ptr<PluginUIMaster> master;

    // The delay last given to the tooltip window, which does not tell it.
    int tooltipDelay = tooltipDelayMs;

    // A warning (the start-up file errors, a preset that could not be saved or loaded), open until
    // the user dismisses it or the editor closes.
    std::unique_ptr<juce::AlertWindow> messageBox;

    // Asks the user for the file to save a preset to, starting at `start`, and hands it on, or an
    // empty file when the user cancels. A dialog of the system's; the tests answer in its place.
    std::function<void (const juce::File& start, std::function<void (const juce::File&)> chosen)> askForPresetFile;
    std::unique_ptr<juce::FileChooser> fileChooser;

private:
    void setTooltipDelay (int milliseconds);
    void writeToCurrentSlot (const juce::AudioProcessorParameter& parameter, double normalisedValue);
    // A warning box, modal without a nested message loop; `onClose` hears the result of the button
    // pressed (1 for the first, with Return; 0 for the second, with Escape).
    void showMessageBox (const juce::String& title, const juce::String& message,
                         const juce::StringArray& buttons = { "OK" }, std::function<void (int)> onClose = {});

    // Records a write into a slot through that slot's undo manager, each write a transaction of
    // its own, so that the manager's limits keep the history bounded.
    void recordInSlot (bool slotB, const juce::Identifier& property, const juce::var& value);
    void launchPresetFileChooser (const juce::File& start, std::function<void (const juce::File&)> chosen);
    void updateGainReductionLamp (bool lit);

    // Sizes applied while the constructor runs are the constructor's own, never the user's.
    bool constructed = false;

    // The two lamp images, decoded once; -1 until the meter timer first decides.
    juce::Image lampOnImage, lampOffImage;
    int lampLit = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lumora318AudioProcessorEditor)
};
