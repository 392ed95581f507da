#pragma once

#include <juce_graphics/juce_graphics.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumora::artwork
{
struct Fonts
{
    juce::Typeface::Ptr regular, bold;
};

struct Images
{
    juce::Image knob, eqFader, eqFader6, levelMeter, vuNeedle;
    juce::Image vuFaceOff, vuFaceOn, grLampOff, grLampOn, powerLampOff, powerLampOn;
    juce::Image inOff, inOn, preOff, preOn, powerSwitchOff, powerSwitchOn;
    juce::Image backgroundSilver, backgroundBlack;
};

// A point at radius r from c, the angle measured clockwise from twelve o'clock like a knob.
inline juce::Point<float> polar (juce::Point<float> c, float r, float angleRadians)
{
    return { c.x + r * std::sin (angleRadians), c.y - r * std::cos (angleRadians) };
}

juce::Typeface::Ptr loadTypeface (const juce::File& file);

void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
                      juce::Typeface::Ptr typeface, juce::Colour colour, float kerning = 0.0f);

// Draws one frame of a film strip at half size, the way the editor's film-strip sliders do.
void drawFilmStripFrame (juce::Graphics& g, const juce::Image& strip, int numFrames, juce::Rectangle<float> bounds,
                         float proportion);

bool writePng (const juce::Image& image, const juce::File& file);

// Writes an indexed-colour PNG with a transparency table; the image must hold only white and the
// red of the maker's mark, at any alpha.
bool writePalettePng (const juce::Image& image, const juce::File& file);

void fillBrushedMetal (juce::Image& image, bool silver);
void drawPanelPrint (juce::Graphics& g, const Fonts& fonts, bool silver);
void cutVuWindow (juce::Image& background);
} // namespace lumora::artwork
