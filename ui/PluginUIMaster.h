#pragma once

#include "ui/GeekTweaks.h"
#include "ui/PluginUIHeadbar.h"
#include "ui/PluginUI_Lumora.h"
#include "ui/lookandfeel/LookAndFeel_TirEuro.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The root of the editor's component tree: the preset bar along the top, the front panel below
// it, the version label at the top right and the settings panel over them, laid out once at the
// native size. The editor scales the whole thing by a transform and reaches every panel through
// the members below, so the master never changes size after it is built.
class PluginUIMaster : public juce::Component, public juce::Button::Listener
{
public:
    PluginUIMaster();
    ~PluginUIMaster() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // Declared first so that it outlives every panel that may still point at it.
    LookAndFeel_TirEuro euroLookAndFeel;

    std::unique_ptr<PluginUI_Lumora> frontPanel;
    std::unique_ptr<PluginUIHeadbar> headbar;
    std::unique_ptr<juce::Label> headerText;
    std::unique_ptr<GeekTweaks> geekTweaks;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginUIMaster)
};
