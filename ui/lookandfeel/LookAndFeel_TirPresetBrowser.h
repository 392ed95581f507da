#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The flat look of the preset bar's three text buttons: a square fill with no outline, the preset
// name reading from the left on its free-standing button, and the joined A and B buttons centred.
// Used on exactly those buttons; the rest of the bar draws with the default look.
class LookAndFeel_TirPresetBrowser : public juce::LookAndFeel_V4
{
public:
    LookAndFeel_TirPresetBrowser();
    ~LookAndFeel_TirPresetBrowser() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_TirPresetBrowser)
};
