#pragma once

#include "ui/lookandfeel/LookAndFeel_TirEuro.h"

// Draws a rotary slider as one frame of a film strip: a tall image of equal frames stacked top to
// bottom, the minimum at the top and the maximum at the bottom. The artwork is made at double
// density, so the frame is drawn at half its pixel size from the slider's top-left corner; the
// slider's own bounds cut off the frames below it. Everything else is the base look.
class LookAndFeel_TirFilmstripSlider : public LookAndFeel_TirEuro
{
public:
    // The strip is shared, not copied: the image cache and the other sliders using the same
    // artwork hold the same pixels. frameCount is 1 or more.
    LookAndFeel_TirFilmstripSlider (juce::Image strip, int frameCount);
    ~LookAndFeel_TirFilmstripSlider() override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

private:
    double drawScale;
    int numFrames;
    juce::Image filmStrip;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LookAndFeel_TirFilmstripSlider)
};
