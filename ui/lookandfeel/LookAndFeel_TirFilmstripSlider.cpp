#include "ui/lookandfeel/LookAndFeel_TirFilmstripSlider.h"

#include <cmath>

using namespace juce;

LookAndFeel_TirFilmstripSlider::LookAndFeel_TirFilmstripSlider (Image strip, int frameCount)
    : drawScale (0.5), numFrames (frameCount), filmStrip (std::move (strip))
{
    // The frame height is the strip's height divided by this count.
    jassert (numFrames >= 1);
}

LookAndFeel_TirFilmstripSlider::~LookAndFeel_TirFilmstripSlider() = default;

void LookAndFeel_TirFilmstripSlider::drawRotarySlider (Graphics& g, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
                                                       float /*sliderPosProportional*/, float /*rotaryStartAngle*/,
                                                       float /*rotaryEndAngle*/, Slider& slider)
{
    const int stripWidth = filmStrip.getWidth();
    const int stripHeight = filmStrip.getHeight();

    // The slider's own mapping, so a skewed range picks its frame from the skewed position.
    const auto proportion = (float) slider.valueToProportionOfLength (slider.getValue());

    // Rounded up, not to the nearest frame: anything above the minimum already moves the
    // control off its rest frame, and only the maximum reaches the last frame.
    const auto frameIndex = (int) std::ceil ((double) (numFrames - 1) * (double) proportion);
    const int frameY = frameIndex * (stripHeight / numFrames);

    g.setImageResamplingQuality (Graphics::highResamplingQuality);

    // A view from the chosen frame to the bottom of the strip, without copying pixels; the
    // component's bounds hide whatever lies below the frame.
    const auto source = filmStrip.getClippedImage ({ 0, frameY, stripWidth, stripHeight });

    if (! source.isValid())
        return;

    g.drawImageTransformed (source, AffineTransform::scale ((float) drawScale), false);
}
