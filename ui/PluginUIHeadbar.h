#pragma once

#include "ui/lookandfeel/LookAndFeel_TirEuro.h"
#include "ui/lookandfeel/LookAndFeel_TirPresetBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The strip across the top of the editor: logo, preset name with its menu arrows, previous and
// next, the A/B compare pair and copy on the left; theme, settings and bypass icons on the right.
// It only builds, lays out and draws them. The editor and the preset browser listen to the
// buttons and do the work, so the bar's own click callback stays empty.
class PluginUIHeadbar : public juce::Component, public juce::Button::Listener
{
public:
    PluginUIHeadbar();
    ~PluginUIHeadbar() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Declared before the buttons so that every button is gone before the look it may use.
    LookAndFeel_TirEuro euroLookAndFeel;
    LookAndFeel_TirPresetBrowser presetBrowserLookAndFeel;

    std::unique_ptr<juce::DrawableButton> bypass;
    std::unique_ptr<juce::DrawableButton> settings;
    std::unique_ptr<juce::DrawableButton> theme;
    std::unique_ptr<juce::DrawableButton> presetCopy;
    std::unique_ptr<juce::DrawableButton> presetNext;
    std::unique_ptr<juce::DrawableButton> presetPrevious;
    std::unique_ptr<juce::DrawableButton> presetUpDownIcon;
    std::unique_ptr<juce::TextButton> presetA;
    std::unique_ptr<juce::TextButton> presetB;
    std::unique_ptr<juce::ImageButton> tirvelK;
    std::unique_ptr<juce::TextButton> presetSelect;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginUIHeadbar)
};
