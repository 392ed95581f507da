#include "ui/lookandfeel/LookAndFeel_TirPresetBrowser.h"

using namespace juce;

LookAndFeel_TirPresetBrowser::LookAndFeel_TirPresetBrowser()
{
    // White text in both states; the bar dims A and B on the buttons themselves.
    setColour (TextButton::textColourOnId, Colour (0xffffffffu));
    setColour (TextButton::textColourOffId, Colour (0xffffffffu));
}

LookAndFeel_TirPresetBrowser::~LookAndFeel_TirPresetBrowser() = default;

void LookAndFeel_TirPresetBrowser::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                         bool shouldDrawButtonAsHighlighted,
                                                         bool shouldDrawButtonAsDown)
{
    // The V4 button fill, kept square on every corner and without its outline, so the bar's
    // buttons sit flush against each other and against the bar.
    const auto bounds = button.getLocalBounds().toFloat().reduced (0.5f, 0.5f);

    auto baseColour = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f)
                          .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f);

    if (shouldDrawButtonAsDown || shouldDrawButtonAsHighlighted)
        baseColour = baseColour.contrasting (shouldDrawButtonAsDown ? 0.2f : 0.05f);

    g.setColour (baseColour);
    g.fillRect (bounds);
}

void LookAndFeel_TirPresetBrowser::drawButtonText (Graphics& g, TextButton& button,
                                                   bool /*shouldDrawButtonAsHighlighted*/,
                                                   bool /*shouldDrawButtonAsDown*/)
{
    const int width = button.getWidth();
    const int height = button.getHeight();

    const Font font (getTextButtonFont (button, height));
    g.setFont (font);
    g.setColour (button.findColour (button.getToggleState() ? TextButton::textColourOnId : TextButton::textColourOffId)
                     .withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));

    // The classic text indents, which leave less room on a joined edge.
    const int yIndent = jmin (4, button.proportionOfHeight (0.3f));
    const int cornerSize = jmin (width, height) / 2;
    const int fontHeight = roundToInt (font.getHeight() * 0.6f);
    const int leftIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const int rightIndent = jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    const int textWidth = width - leftIndent - rightIndent;

    if (textWidth <= 0)
        return;

    // A preset name reads from the left; a button joined to a neighbour (A, B) is centred.
    const bool joined = button.isConnectedOnLeft() || button.isConnectedOnRight();

    g.drawFittedText (button.getButtonText(), leftIndent, yIndent, textWidth, height - yIndent * 2,
                      joined ? Justification::centred : Justification::centredLeft, 2);
}
