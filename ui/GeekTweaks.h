#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The settings panel: real-time and offline oversampling quality, "Save", the tooltip switch and
// the real-time latency line. It only builds, lays out and paints its children; the editor
// listens to the same controls, fills in their values and acts on every change, so the panel's
// own callbacks stay empty. It draws with the default look.
class GeekTweaks : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
{
public:
    GeekTweaks();
    ~GeekTweaks() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;

    std::unique_ptr<juce::GroupComponent> OversamplingSettings;
    std::unique_ptr<juce::Label> crushLabel;
    std::unique_ptr<juce::Label> osOnlineLabel;
    std::unique_ptr<juce::TextButton> SaveSettings;
    std::unique_ptr<juce::ComboBox> oversamplingOnline;
    std::unique_ptr<juce::Label> osOfflineLabel;
    std::unique_ptr<juce::ComboBox> oversamplingOffline;
    std::unique_ptr<juce::GroupComponent> UISettings;
    std::unique_ptr<juce::ToggleButton> showTooltips;
    std::unique_ptr<juce::Label> latency;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GeekTweaks)
};
