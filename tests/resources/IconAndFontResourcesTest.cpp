/*
 * Checks the resources the UI embeds: seven SVG icons and two fonts. Each icon is parsed from its
 * bytes, its view box is compared with the table, and it is rendered into a 160 x 160 image whose
 * painted pixels are sorted into white and other colours. A copy recoloured from white to red must
 * leave no white pixels. Both fonts must start with the OpenType "OTTO" signature, load as
 * typefaces and outline a line of text, and the text-box font must be monospaced.
 */
#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The UI typeface is the look-and-feel's own array, made by the build from the font file.
#include "TirEuroTypeface.inc"

namespace
{
// The view box sizes are the width and height that each SVG's content area must report.
struct IconCase
{
    const char* name;
    const char* data;
    int size;
    float viewBoxWidth, viewBoxHeight;
};

const IconCase iconCases[] = {
    { "arrowLeft", BinaryData::arrowLeft_svg, BinaryData::arrowLeft_svgSize, 62.9f, 108.6f },
    { "arrowRight", BinaryData::arrowRight_svg, BinaryData::arrowRight_svgSize, 62.9f, 108.6f },
    { "arrowsUpDown", BinaryData::arrowsUpDown_svg, BinaryData::arrowsUpDown_svgSize, 155.1f, 190.5f },
    { "copy", BinaryData::copy_svg, BinaryData::copy_svgSize, 183.3f, 183.3f },
    { "eye", BinaryData::eye_svg, BinaryData::eye_svgSize, 200.1f, 141.0f },
    { "gear", BinaryData::gear_svg, BinaryData::gear_svgSize, 172.6f, 183.3f },
    { "power", BinaryData::power_svg, BinaryData::power_svgSize, 1200.0f, 1200.0f },
};

struct Coverage
{
    // Pixel counts from one render; notWhite and white always add up to painted.
    int painted = 0, notWhite = 0, white = 0;
};

// Renders a drawable and sorts its visibly painted pixels into white and any other colour.
Coverage render (juce::Drawable& drawable)
{
    // The image is cleared to transparent, so every pixel the drawable leaves alone has alpha 0.
    juce::Image image (juce::Image::ARGB, 160, 160, true);
    {
        juce::Graphics g (image);
        // The icon is scaled to fit the square and centred, at full opacity.
        drawable.drawWithin (g, { 0.0f, 0.0f, 160.0f, 160.0f }, juce::RectanglePlacement::centred, 1.0f);
    }

    Coverage c;
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto colour = data.getPixelColour (x, y);

            // Pixels with alpha under 16 count as unpainted.
            if (colour.getAlpha() < 16)
                continue;

            ++c.painted;
            // White means all three channels at 240 or above.
            const bool isWhite = colour.getRed() >= 240 && colour.getGreen() >= 240 && colour.getBlue() >= 240;
            (isWhite ? c.white : c.notWhite)++;
        }

    return c;
}

std::unique_ptr<juce::Drawable> parse (const IconCase& icon)
{
    // The framework picks the format from the data itself.
    return juce::Drawable::createFromImageData (icon.data, (size_t) icon.size);
}
} // namespace

TEST (IconResources, AreWhiteOnlyDrawablesWithTheirViewBoxes)
{
    for (auto& icon : iconCases)
    {
        SCOPED_TRACE (icon.name);
        auto drawable = parse (icon);
        ASSERT_NE (drawable, nullptr);

        // A parsed SVG comes back as a composite whose content area is the view box.
        auto* composite = dynamic_cast<juce::DrawableComposite*> (drawable.get());
        ASSERT_NE (composite, nullptr);
        const auto viewBox = composite->getContentArea();
        EXPECT_NEAR (viewBox.getWidth(), icon.viewBoxWidth, 0.01f);
        EXPECT_NEAR (viewBox.getHeight(), icon.viewBoxHeight, 0.01f);

        const auto coverage = render (*drawable);
        // More than 500 of the 25600 pixels must be painted.
        EXPECT_GT (coverage.painted, 500);
        EXPECT_EQ (coverage.notWhite, 0);
    }
}

TEST (IconResources, RecolourCompletelyByReplacingWhite)
{
    // The preset bar makes its red and grey states this way: nothing white may be left over.
    for (auto& icon : iconCases)
    {
        SCOPED_TRACE (icon.name);
        auto drawable = parse (icon);
        ASSERT_NE (drawable, nullptr);
        auto red = drawable->createCopy();
        // replaceColour returns true only if it found white to replace.
        EXPECT_TRUE (red->replaceColour (juce::Colours::white, juce::Colours::red));

        const auto coverage = render (*red);
        EXPECT_GT (coverage.painted, 500);
        // No pixel may stay white once white has been replaced with red.
        EXPECT_EQ (coverage.white, 0);
    }
}

namespace
{
void expectDrawsText (juce::Typeface::Ptr typeface)
{
    ASSERT_NE (typeface, nullptr);
    juce::Font font (typeface);
    font.setHeight (20.0f);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "Lumora 318 -12.5 dB", 0.0f, 0.0f);
    juce::Path outlines;
    glyphs.createPath (outlines);
    // A 19-character line at 20 pixels must outline wider than 100 and taller than 10, which fails
    // if the glyphs have no outlines.
    EXPECT_GT (outlines.getBounds().getWidth(), 100.0f);
    EXPECT_GT (outlines.getBounds().getHeight(), 10.0f);
}
} // namespace

TEST (FontResources, UiTypefaceIsAPostScriptOutlinedOpenTypeFontThatLoads)
{
    // More than 10000 bytes, so a missing or empty font fails here first.
    ASSERT_GT (sizeof (temp9), 10000u);
    EXPECT_EQ (temp9Size, (int) sizeof (temp9));
    EXPECT_EQ (juce::String::fromUTF8 (reinterpret_cast<const char*> (temp9), 4), "OTTO");
    expectDrawsText (juce::Typeface::createSystemTypefaceFor (temp9, sizeof (temp9)));
}

TEST (FontResources, TextBoxFontLoadsAndIsMonospaced)
{
    // The framework dereferences a face it failed to open, so rule out empty data first.
    ASSERT_GT (BinaryData::InconsolataBold_ttfSize, 10000);
    EXPECT_EQ (juce::String::fromUTF8 (BinaryData::InconsolataBold_ttf, 4), "OTTO");

    auto typeface = juce::Typeface::createSystemTypefaceFor (BinaryData::InconsolataBold_ttf,
                                                             (size_t) BinaryData::InconsolataBold_ttfSize);
    expectDrawsText (typeface);

    juce::Font font (typeface);
    font.setHeight (14.0f);
    // In a monospaced face, four narrow letters and four wide letters must measure the same.
    EXPECT_FLOAT_EQ (font.getStringWidthFloat ("iiii"), font.getStringWidthFloat ("MMMM"));
}
