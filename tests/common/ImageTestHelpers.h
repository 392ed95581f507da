#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>
#include <ostream>
#include <string>

namespace juce
{
// Readable rectangles in failure messages.
template <typename T>
void PrintTo (const Rectangle<T>& r, std::ostream* os)
{
    *os << r.toString();
}
} // namespace juce

// Empty when both images hold the same pixels (each channel within `tolerance`), else where and
// how they first differ.
inline std::string firstDifference (const juce::Image& actual, const juce::Image& expected, int tolerance = 0)
{
    if (actual.getBounds() != expected.getBounds())
        return "size " + actual.getBounds().toString().toStdString() + " vs "
               + expected.getBounds().toString().toStdString();

    const juce::Image::BitmapData a (actual, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData e (expected, juce::Image::BitmapData::readOnly);
    const auto far = [tolerance] (juce::uint8 p, juce::uint8 q) { return std::abs ((int) p - (int) q) > tolerance; };

    for (int y = 0; y < actual.getHeight(); ++y)
    {
        for (int x = 0; x < actual.getWidth(); ++x)
        {
            const auto pa = a.getPixelColour (x, y);
            const auto pe = e.getPixelColour (x, y);

            if (far (pa.getAlpha(), pe.getAlpha()) || far (pa.getRed(), pe.getRed())
                || far (pa.getGreen(), pe.getGreen()) || far (pa.getBlue(), pe.getBlue()))
                return "pixel (" + std::to_string (x) + ", " + std::to_string (y) + ") "
                       + pa.toDisplayString (true).toStdString() + " vs " + pe.toDisplayString (true).toStdString();
        }
    }

    return {};
}

// A transparent image to draw into.
inline juce::Image blank (int width, int height) { return juce::Image (juce::Image::ARGB, width, height, true); }

// What a film-strip slider of width x height must show: frame `index` of `frames`, drawn at half
// size with high-quality resampling from the slider's top-left corner.
inline juce::Image expectedFrame (const juce::Image& strip, int frames, int index, int width, int height)
{
    const int stripFrameHeight = strip.getHeight() / frames;
    auto image = blank (width, height);
    juce::Graphics g (image);
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.drawImageTransformed (strip.getClippedImage ({ 0, index * stripFrameHeight, strip.getWidth(), stripFrameHeight }),
                            juce::AffineTransform::scale (0.5f));
    return image;
}
