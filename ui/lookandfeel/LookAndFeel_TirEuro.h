#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The product's base look: a dark colour scheme over the framework's V3 look, the UI typeface for
// every font that brings no typeface of its own, a smaller popup-menu font and monospaced slider
// text boxes. The panels make one of these the process-wide default while they are built, so the
// menus, tooltips and alert boxes pick it up too.
class LookAndFeel_TirEuro : public juce::LookAndFeel_V3
{
public:
    // A slider's text box. It swallows the mouse wheel: a label would pass the wheel on to its
    // slider, and a value should not change just because the pointer rests on its read-out.
    class SliderLabelComp : public juce::Label
    {
    public:
        SliderLabelComp();
        ~SliderLabelComp() override;

        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderLabelComp)
    };

    LookAndFeel_TirEuro();
    ~LookAndFeel_TirEuro() override;

    // Makes this the process-wide default look. The framework's typeface cache outlives a change
    // of default, so it is emptied as well: a system face cached while another look was the
    // default would otherwise go on answering for fonts that must draw in the UI typeface.
    void makeDefault();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
    juce::Font getPopupMenuFont() override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_TirEuro)
};
