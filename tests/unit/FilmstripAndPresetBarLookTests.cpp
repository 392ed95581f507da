/*
 * Tests two look-and-feels by painting real JUCE components into images and comparing them with
 * images the tests draw themselves or with frames cut from strips. For the filmstrip slider, a
 * synthetic strip gives each frame a solid colour that encodes its index. `shownFrame` then reads
 * the index back from a painted slider, so a wrong frame shows up as a wrong number. For the
 * preset browser look, a fixture installs the product's default look for the whole test and
 * removes it afterwards. The tests then call the background and text drawing methods directly on
 * buttons and check colours, insets, justification and font sizes.
 */
#include "ui/lookandfeel/LookAndFeel_TirEuro.h"
#include "ui/lookandfeel/LookAndFeel_TirFilmstripSlider.h"
#include "ui/lookandfeel/LookAndFeel_TirPresetBrowser.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/common/ImageTestHelpers.h"

using namespace juce;

namespace
{

bool isBlank (const Image& image)
{
    // Blank means no pixel differs from a fresh transparent image of the same size; an empty
    // difference string is the helper's "no difference".
    return firstDifference (image, blank (image.getWidth(), image.getHeight())).empty();
}

//==============================================================================
// A strip whose every frame is one solid colour that names the frame, the colours far enough
// apart that edge rounding cannot turn one into another. Frames are 8 x 6 strip pixels, so 4 x 3
// on screen at half size.
constexpr int frameWidth = 8;
constexpr int frameHeight = 6;

// Index 51 gives red 3 * 16 = 48 and green 3 * 32 = 96. The 16 red steps and the green steps are
// 16 and 32 units apart, far beyond the tolerance in `near`, so a rounded edge cannot land on a
// neighbour's colour.
Colour frameColour (int index)
{
    return Colour ((uint8) ((index % 16) * 16), (uint8) ((index / 16) * 32), (uint8) 0x40, (uint8) 0xff);
}

// The edges of a drawn image may be off by a unit or two after premultiplication.
bool near (Colour a, Colour b)
{
    // Each channel, alpha included, may differ by at most 3 units.
    const auto close = [] (uint8 p, uint8 q) { return std::abs ((int) p - (int) q) <= 3; };
    return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen())
           && close (a.getBlue(), b.getBlue());
}

// extraRows of white below the last frame make a strip whose height is no whole multiple of the
// frame count.
Image makeCodedStrip (int frames, int extraRows = 0)
{
    // The image is cleared on creation and then filled white, so any extra rows stay opaque white,
    // a colour no frame uses because frame blue is always 0x40.
    Image strip (Image::ARGB, frameWidth, frameHeight * frames + extraRows, true);
    Graphics g (strip);
    g.fillAll (Colours::white);

    // Frames are stacked top to bottom, frame i occupying rows i * 6 to i * 6 + 5.
    for (int i = 0; i < frames; ++i)
    {
        g.setColour (frameColour (i));
        g.fillRect (0, i * frameHeight, frameWidth, frameHeight);
    }

    return strip;
}

// The frame a uniformly coloured image shows, or -1 when it is not one frame's colour throughout.
int shownFrame (const Image& image)
{
    const auto c = image.getPixelAt (0, 0);
    // Inverts `frameColour` by rounding: red 48 and green 96 give 3 + 16 * 3 = 51. A colour that
    // rounds to an index but does not match it within tolerance is rejected next.
    const int index = roundToInt (c.getRed() / 16.0) + 16 * roundToInt (c.getGreen() / 32.0);

    if (! near (c, frameColour (index)))
        return -1;

    // Checks every pixel, so an image mixing two frames, or a frame with transparent margins,
    // reports -1 rather than the top-left frame.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (! near (image.getPixelAt (x, y), c))
                return -1;

    return index;
}

struct SliderSetup
{
    double minimum, maximum;
    double skew = 1.0;
    double skewMidPoint = 0.0; // when set, the skew comes from this midpoint instead
};

void configure (Slider& slider, const SliderSetup& setup, double value)
{
    slider.setRange (setup.minimum, setup.maximum);

    // A midpoint of zero means "unset", so a range whose wanted midpoint really is 0.0 cannot use
    // this path.
    if (setup.skewMidPoint != 0.0)
        slider.setSkewFactorFromMidPoint (setup.skewMidPoint);
    else
        slider.setSkewFactor (setup.skew);

    // Without a notification no listener runs. The value is still clamped to the range by the
    // slider, which the out-of-range test case relies on.
    slider.setValue (value, dontSendNotification);
}

// The slider painted as the framework paints it, through its look-and-feel.
Image paintSlider (LookAndFeel& laf, const SliderSetup& setup, double value, int width, int height)
{
    // A rotary style makes the framework route painting through `drawRotarySlider`, the method the
    // filmstrip look provides.
    Slider slider (Slider::RotaryVerticalDrag, Slider::NoTextBox);
    slider.setLookAndFeel (&laf);
    slider.setSize (width, height);
    // The range and skew are set before the value, so the value is clamped and placed within the
    // final range.
    configure (slider, setup, value);

    auto image = slider.createComponentSnapshot (slider.getLocalBounds());
    // Detaches the look before returning so the local slider, destroyed next, does not leave the
    // look with a dangling user.
    slider.setLookAndFeel (nullptr);
    return image;
}

} // namespace

//==============================================================================
TEST (FilmstripLook, PicksTheFrameFromTheSlidersProportionRoundingUp)
{
    struct Case
    {
        const char* what;
        int frames;
        SliderSetup setup;
        double value;
        int frame;
        int extraRows = 0;
    };

    // The expected frames follow ceil(proportion * (frames - 1)). For example 0.26 with 5 frames
    // gives 1.04, so frame 2, while 0.25 gives exactly 1.0 and stays on frame 1.
    const SliderSetup unit { 0.0, 1.0 };

    // Traces: -29 in -60..0 is proportion 31/60 = 0.517, times 4 is 2.07, giving 3. A skew of 0.5
    // maps 0.36 to 0.36^0.5 = 0.6, times 4 is 2.4, giving 3. 102 frames at 0.5 give 101 * 0.5 =
    // 50.5, giving 51. The uneven strip is 34 rows, and 34 / 5 rounds down to 6.
    const Case cases[] = {
        { "minimum: first frame", 5, unit, 0.0, 0 },
        { "maximum: last frame", 5, unit, 1.0, 4 },
        { "middle", 5, unit, 0.5, 2 },
        { "just above the minimum leaves the rest frame", 5, unit, 0.001, 1 },
        { "on a frame boundary stays on that frame", 5, unit, 0.25, 1 },
        { "just past a boundary rounds up, not to the nearest", 5, unit, 0.26, 2 },
        { "just below the maximum already shows the last frame", 5, unit, 0.99, 4 },
        { "offset range at a quarter", 5, { -60.0, 0.0 }, -45.0, 1 },
        { "offset range past its middle", 5, { -60.0, 0.0 }, -29.0, 3 },
        { "skewed: 0.36 is proportion 0.6, not 0.36", 5, { 0.0, 1.0, 0.5 }, 0.36, 3 },
        { "frequency range skewed about 1 kHz", 5, { 20.0, 20000.0, 1.0, 1000.0 }, 2000.0, 3 },
        { "value outside the range is held at the maximum", 5, unit, 7.0, 4 },
        { "102 frames at the middle: frame 51", 102, unit, 0.5, 51 },
        { "102 frames at the maximum", 102, unit, 1.0, 101 },
        { "22 frames at 0.01: frame 1", 22, unit, 0.01, 1 },
        { "a single frame is always shown", 1, unit, 0.7, 0 },
        { "uneven strip: frame height rounded down first", 5, unit, 1.0, 4, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // The look is built inside the loop because the frame count and strip change per case.
        LookAndFeel_TirFilmstripSlider laf (makeCodedStrip (c.frames, c.extraRows), c.frames);

        // Exactly half a frame: the chosen frame and nothing else fills the slider.
        const auto image = paintSlider (laf, c.setup, c.value, frameWidth / 2, frameHeight / 2);
        EXPECT_EQ (shownFrame (image), c.frame);
    }
}

// A 6 x 5 slider over a 4 x 3 frame checks three things. The two right columns must stay
// transparent. The top three rows must show the chosen frame. The two rows below must show the top
// of the next frame, or nothing after the last frame.
TEST (FilmstripLook, DrawsAtHalfSizeFromTheTopLeftWithTheNextFramesBelow)
{
    const int frames = 5;
    LookAndFeel_TirFilmstripSlider laf (makeCodedStrip (frames), frames);
    const SliderSetup unit { 0.0, 1.0 };
    const int halfWidth = frameWidth / 2, halfHeight = frameHeight / 2;

    struct Case
    {
        const char* what;
        double value;
        Colour chosen, below;
    };

    const Case cases[] = {
        { "second frame, third below it", 0.25, frameColour (1), frameColour (2) },
        { "last frame, nothing below it", 1.0, frameColour (4), Colours::transparentBlack },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Two pixels wider and taller than half a frame.
        const auto image = paintSlider (laf, unit, c.value, halfWidth + 2, halfHeight + 2);

        for (int y = 0; y < image.getHeight(); ++y)
        {
            for (int x = 0; x < image.getWidth(); ++x)
            {
                SCOPED_TRACE (std::to_string (x) + ", " + std::to_string (y));
                // Columns from halfWidth on are outside the half-size frame. Rows from halfHeight
                // on belong to the following frame's area.
                const auto expected =
                    x >= halfWidth ? Colours::transparentBlack : (y < halfHeight ? c.chosen : c.below);
                EXPECT_TRUE (near (image.getPixelAt (x, y), expected))
                    << image.getPixelAt (x, y).toDisplayString (true) << " vs " << expected.toDisplayString (true);
            }
        }
    }
}

// The look is expected to work from the slider's own value and bounds. Here the rectangle 3, 2, 1
// x 1, the position 0.95 and the angles 1 and 5 all contradict them, yet value 0.5 with 5 frames
// must still give ceil(0.5 * 4) = frame 2.
TEST (FilmstripLook, IgnoresThePassedRectanglePositionAndAngles)
{
    const int frames = 5;
    LookAndFeel_TirFilmstripSlider laf (makeCodedStrip (frames), frames);

    Slider slider (Slider::RotaryVerticalDrag, Slider::NoTextBox);
    slider.setSize (frameWidth / 2, frameHeight / 2);
    configure (slider, { 0.0, 1.0 }, 0.5);

    // A framework call with a shifted, tiny rectangle and a position that disagrees with the value.
    auto image = blank (frameWidth / 2, frameHeight / 2);
    {
        Graphics g (image);
        // The look is never attached to this slider; the call is made directly, as the framework
        // would make it.
        laf.drawRotarySlider (g, 3, 2, 1, 1, 0.95f, 1.0f, 5.0f, slider);
    }

    EXPECT_EQ (shownFrame (image), 2);
}

TEST (FilmstripLook, WithoutAStripDrawsNothing)
{
    // A default-constructed Image is invalid, the case of a strip that failed to load.
    LookAndFeel_TirFilmstripSlider laf (Image(), 5);

    for (const double value : { 0.0, 0.5, 1.0 })
    {
        SCOPED_TRACE (value);
        // Blank for the rest, middle and full-scale values alike, at a size far larger than any
        // frame.
        EXPECT_TRUE (isBlank (paintSlider (laf, { 0.0, 1.0 }, value, 20, 20)));
    }
}

TEST (FilmstripLook, ShowsTheBuiltInArtworkFrameAtHalfSize)
{
    struct Strip
    {
        const char* name;
        const char* data;
        int size;
        int frames;
        int width, height; // the slider's size on the front panel: half a frame
        // For 102 frames this is ceil(101 / 2) = 51, and for 22 frames ceil(21 / 2) = 11, matching
        // the rounding-up rule at value 0.5.
        int middleFrame; // ceil ((frames - 1) / 2)
    };

    const Strip strips[] = {
        { "knob", BinaryData::knob_png, BinaryData::knob_pngSize, 102, 58, 58, 51 },
        { "eq fader", BinaryData::eqFader1_png, BinaryData::eqFader1_pngSize, 100, 45, 150, 50 },
        { "narrow eq fader", BinaryData::eqFader6_png, BinaryData::eqFader6_pngSize, 100, 33, 150, 50 },
        { "level meter", BinaryData::levelMeter_png, BinaryData::levelMeter_pngSize, 22, 14, 137, 11 },
        { "vu needle", BinaryData::vuNeedle_png, BinaryData::vuNeedle_pngSize, 101, 160, 80, 50 },
    };

    for (const auto& s : strips)
    {
        SCOPED_TRACE (s.name);
        // `ImageCache` returns a shared, cached image for the same data and size, which the
        // sharing test below relies on.
        const auto strip = ImageCache::getFromMemory (s.data, s.size);
        ASSERT_TRUE (strip.isValid());
        // The built-in strips must divide evenly into frames, so these tests never depend on the
        // uneven-strip rounding.
        ASSERT_EQ (strip.getHeight() % s.frames, 0);

        LookAndFeel_TirFilmstripSlider laf (strip, s.frames);

        // Rest, middle and full scale.
        const std::pair<double, int> positions[] = { { 0.0, 0 }, { 0.5, s.middleFrame }, { 1.0, s.frames - 1 } };

        for (const auto& [value, frame] : positions)
        {
            SCOPED_TRACE ("value " + std::to_string (value) + ", frame " + std::to_string (frame));
            const auto image = paintSlider (laf, { 0.0, 1.0 }, value, s.width, s.height);
            // `expectedFrame` from the helpers builds the reference picture of one frame at the
            // given size. The painted slider must match it exactly.
            const auto expected = expectedFrame (strip, s.frames, frame, s.width, s.height);
            EXPECT_EQ (firstDifference (image, expected), "");

            // The frames differ, so the comparison can tell a wrong frame.
            if (frame > 0)
            {
                // Without this check, identical neighbouring frames would let a wrong index pass
                // the equality above.
                EXPECT_NE (firstDifference (image, expectedFrame (strip, s.frames, frame - 1, s.width, s.height)), "");
            }
        }
    }
}

TEST (FilmstripLook, SharesTheStripAndLeavesItsOtherHoldersIntact)
{
    auto strip = ImageCache::getFromMemory (BinaryData::knob_png, BinaryData::knob_pngSize);
    ASSERT_TRUE (strip.isValid());
    const auto* pixels = strip.getPixelData();
    // Counts the holders, including the image cache, before any look exists, so the test compares
    // relative to whatever the cache keeps.
    const int holders = strip.getReferenceCount();
    // A deep copy, so later pixel changes through the shared strip would show as a difference.
    const auto before = strip.createCopy();

    {
        LookAndFeel_TirFilmstripSlider first (strip, 102);
        LookAndFeel_TirFilmstripSlider second (strip, 102);
        // Held by reference, not copied.
        EXPECT_EQ (strip.getReferenceCount(), holders + 2);

        // Painting at two different values exercises both looks while they share the strip.
        // Neither paint may write into it.
        paintSlider (first, { 0.0, 1.0 }, 0.7, 58, 58);
        paintSlider (second, { 0.0, 1.0 }, 0.2, 58, 58);
    }

    // Destroying both looks releases exactly their two references.
    EXPECT_EQ (strip.getReferenceCount(), holders);
    // The cache still hands out the same pixel buffer, so the looks neither replaced nor evicted
    // the cached strip.
    EXPECT_EQ (ImageCache::getFromMemory (BinaryData::knob_png, BinaryData::knob_pngSize).getPixelData(), pixels);
    EXPECT_EQ (firstDifference (strip, before), "");
}

//==============================================================================
namespace
{
class PresetBarLook : public ::testing::Test
{
protected:
    // The default look is installed before any test creates a button or font, so they resolve
    // against it from the start.
    void SetUp() override
    {
        // As in the editor: fonts without a typeface resolve through the product's default look,
        // which also keeps the text drawing independent of the machine's fonts.
        LookAndFeel::setDefaultLookAndFeel (&defaultLook);
        // Clearing the cache drops typefaces resolved under a previous default look, which would
        // otherwise be reused.
        Typeface::clearTypefaceCache();
    }

    void TearDown() override
    {
        // The default is reset before the fixture members are destroyed, so the framework never
        // points at a destroyed `defaultLook`.
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }

    LookAndFeel_TirEuro defaultLook;
    LookAndFeel_TirPresetBrowser laf;
};

// The preset bar sets the look on exactly its three text buttons; the buttons then take their
// text colours from it.
Image paintBackground (LookAndFeel_TirPresetBrowser& laf, TextButton& button, Colour colour, bool highlighted,
                       bool down)
{
    // Attaching the look lets the button find colours through it, although the drawing call below
    // goes straight to the look.
    button.setLookAndFeel (&laf);
    auto image = blank (button.getWidth(), button.getHeight());
    Graphics g (image);
    laf.drawButtonBackground (g, button, colour, highlighted, down);
    return image;
}

Image paintText (LookAndFeel_TirPresetBrowser& laf, TextButton& button)
{
    button.setLookAndFeel (&laf);
    auto image = blank (button.getWidth(), button.getHeight());
    Graphics g (image);
    laf.drawButtonText (g, button, false, false);
    return image;
}
} // namespace

TEST_F (PresetBarLook, WhiteTextOnTheV4DefaultScheme)
{
    // A stock V4 instance supplies the framework's dark-scheme colours to compare with.
    const LookAndFeel_V4 v4;

    struct Row
    {
        int id;
        Colour expected;
    };

    const Row rows[] = {
        { TextButton::textColourOnId, Colour (0xffffffffu) },
        { TextButton::textColourOffId, Colour (0xffffffffu) },
        // Left as the framework's dark scheme has them.
        { TextButton::buttonColourId, v4.findColour (TextButton::buttonColourId) },
        { TextButton::buttonOnColourId, v4.findColour (TextButton::buttonOnColourId) },
        { ComboBox::outlineColourId, v4.findColour (ComboBox::outlineColourId) },
        { PopupMenu::backgroundColourId, v4.findColour (PopupMenu::backgroundColourId) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (String::toHexString (row.id).toStdString());
        // Compares raw ARGB so a one-unit difference in any channel fails, and the trace shows the
        // colour id in hex.
        EXPECT_EQ (laf.findColour (row.id).getARGB(), row.expected.getARGB());
    }

    // It is never the product's default look: the on-text differs from the default look's.
    EXPECT_NE (laf.findColour (TextButton::textColourOnId), defaultLook.findColour (TextButton::textColourOnId));
}

TEST_F (PresetBarLook, ButtonFontIsTheV4OneCappedAt16)
{
    // The values follow min(16, height * 0.6): 22 gives 13.2, 30 would give 18 and is capped at
    // 16.
    const std::pair<int, float> cases[] = { { 20, 12.0f }, { 22, 13.2f }, { 10, 6.0f }, { 30, 16.0f }, { 40, 16.0f } };

    TextButton button ("x");

    for (const auto& [height, fontHeight] : cases)
    {
        SCOPED_TRACE (height);
        EXPECT_FLOAT_EQ (laf.getTextButtonFont (button, height).getHeight(), fontHeight);
    }
}

TEST_F (PresetBarLook, BackgroundIsASquareFillInsetByHalfAPixelWithoutOutline)
{
    const Colour grey (0xff808080u);

    // What the fill must look like on every button, joined or not.
    auto expected = blank (40, 20);
    {
        Graphics g (expected);
        g.setColour (grey);
        // Insetting by half a pixel on all sides leaves a 39 x 19 fill whose outer ring of pixels
        // is half covered.
        g.fillRect (Rectangle<float> (0.5f, 0.5f, 39.0f, 19.0f));
    }

    // Square corners and no outline are expected for a free button, a button joined on one or both
    // sides, and one joined above and below.
    const int edgeSets[] = {
        0,
        Button::ConnectedOnLeft,
        Button::ConnectedOnRight,
        Button::ConnectedOnLeft | Button::ConnectedOnRight,
        Button::ConnectedOnTop | Button::ConnectedOnBottom,
    };

    for (const auto edges : edgeSets)
    {
        SCOPED_TRACE (edges);
        TextButton button ("Preset");
        button.setSize (40, 20);
        button.setConnectedEdges (edges);
        // A loud outline colour, so any outline would show.
        button.setColour (ComboBox::outlineColourId, Colour (0xff00ff00u));

        for (const bool highlighted : { false, true })
        {
            const auto image = paintBackground (laf, button, grey, highlighted, false);

            if (! highlighted)
            {
                EXPECT_EQ (firstDifference (image, expected), "");
                // Square corners: the corner pixel is a quarter covered, not rounded away.
                EXPECT_NEAR (image.getPixelAt (0, 0).getAlpha(), 64, 2);
                // One pixel in, the fill covers the pixel fully and equals the passed grey
                // exactly.
                EXPECT_EQ (image.getPixelAt (1, 1).getARGB(), grey.getARGB());
            }

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                {
                    const auto c = image.getPixelAt (x, y);
                    // The outline colour is pure green. Every painted pixel is a grey with equal
                    // channels, so any trace of the outline breaks the equality. This check runs
                    // for the hovered state as well.
                    ASSERT_TRUE (c.getRed() == c.getGreen() && c.getGreen() == c.getBlue())
                        << "outline colour at " << x << ", " << y;
                }
        }
    }
}

TEST_F (PresetBarLook, BackgroundColourFollowsTheButtonState)
{
    struct Case
    {
        const char* what;
        uint32 colour;
        bool enabled, highlighted, down;
        uint32 expected; // the fill's colour inside the button
    };

    // Traces: 0x0d is 13 and 0x33 is 51, the white overlays for hover and press on a transparent
    // fill. Red 0xff0000 with saturation scaled to 0.9 gives 0xff1a1a, 0x1a being about 10 percent
    // of 255.
    const Case cases[] = {
        { "transparent at rest shows nothing", 0x00000000, true, false, false, 0x00000000 },
        { "transparent hovered: white at alpha 13", 0x00000000, true, true, false, 0x0dffffff },
        { "transparent pressed: white at alpha 51", 0x00000000, true, false, true, 0x33ffffff },
        { "pressed wins over hovered", 0x00000000, true, true, true, 0x33ffffff },
        { "grey has no saturation to change", 0xff808080, true, false, false, 0xff808080 },
        { "disabled halves the alpha", 0xff808080, false, false, false, 0x80808080 },
        { "dark colour hovered lightens", 0xff202020, true, true, false, 0xff2b2b2b },
        { "light colour pressed darkens", 0xffe0e0e0, true, false, true, 0xffb3b3b3 },
        { "saturation at 0.9 without focus", 0xffff0000, true, false, false, 0xffff1a1a },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TextButton button ("A");
        button.setSize (22, 22);
        // A joined edge is set so these colours are checked on a joined button too.
        button.setConnectedEdges (Button::ConnectedOnRight);
        button.setEnabled (c.enabled);

        const auto image = paintBackground (laf, button, Colour (c.colour), c.highlighted, c.down);
        auto expected = blank (1, 1);
        expected.setPixelAt (0, 0, Colour (c.expected));
        // The centre pixel of the 22 x 22 button is sampled, away from the half-covered edges,
        // with a tolerance of 1 passed to the comparison.
        EXPECT_EQ (firstDifference (image.getClippedImage ({ 11, 11, 1, 1 }).createCopy(), expected, 1), "");
    }
}

TEST_F (PresetBarLook, TextSitsLeftOnAFreeButtonAndCentredOnAJoinedOne)
{
    struct Case
    {
        const char* what;
        int width, height, edges;
        bool on, enabled;
        const char* text;
        uint32 buttonTextColour; // set on the button for its state when not 0
        // An empty area means the text box has no room, as in the 4-pixel-wide case.
        Rectangle<int> area; // empty: nothing may be drawn
        Justification justification;
        float fontHeight;
        uint32 drawnColour;
    };

    const auto left = Justification::centredLeft;
    const auto centre = Justification::centred;

    // The areas fit insets of min(font height, 2 + half the shorter side / 2). A joined side uses
    // / 4 instead. A 222 x 20 button has a shorter side of 20, so each side gets 2 + 5 = 7,
    // leaving 208. A 22 x 22 button joined on its right keeps 7 on the left and gets 2 + 2 = 4 on
    // the right.
    const Case cases[] = {
        { "preset name", 222, 20, 0, false, true, "Warm Vocal", 0, { 7, 4, 208, 12 }, left, 12.0f, 0xffffffff },
        { "long preset name, fitted",
          222,
          20,
          0,
          false,
          true,
          "Mastering Chain With A Name Far Too Long For The Preset Bar",
          0,
          { 7, 4, 208, 12 },
          left,
          12.0f,
          0xffffffff },
        { "A joined on its right, on",
          22,
          22,
          Button::ConnectedOnRight,
          true,
          true,
          "A",
          0,
          { 7, 4, 11, 14 },
          centre,
          13.2f,
          0xffffffff },
        { "B joined on its left, off and dimmed",
          22,
          22,
          Button::ConnectedOnLeft,
          false,
          true,
          "B",
          0xff8a8a8a,
          { 4, 4, 11, 14 },
          centre,
          13.2f,
          0xff8a8a8a },
        { "joined on both sides",
          60,
          22,
          Button::ConnectedOnLeft | Button::ConnectedOnRight,
          true,
          true,
          "AB",
          0xffc0ffee,
          { 4, 4, 52, 14 },
          centre,
          13.2f,
          0xffc0ffee },
        { "joined only above and below stays left",
          60,
          22,
          Button::ConnectedOnTop | Button::ConnectedOnBottom,
          false,
          true,
          "Top",
          0,
          { 7, 4, 46, 14 },
          left,
          13.2f,
          0xffffffff },
        { "tall and disabled: font 16, half alpha",
          100,
          30,
          0,
          false,
          false,
          "Off",
          0,
          { 9, 4, 82, 22 },
          left,
          16.0f,
          0x80ffffff },
        { "too narrow for any text", 4, 20, 0, false, true, "X", 0, {}, left, 12.0f, 0xffffffff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TextButton button (c.text);
        button.setSize (c.width, c.height);
        button.setConnectedEdges (c.edges);
        button.setToggleState (c.on, dontSendNotification);
        button.setEnabled (c.enabled);

        // Zero means the button keeps the look's white. Otherwise the colour is set for the id
        // matching the toggle state, and the expected drawing uses it.
        if (c.buttonTextColour != 0)
            button.setColour (c.on ? TextButton::textColourOnId : TextButton::textColourOffId,
                              Colour (c.buttonTextColour));

        const auto image = paintText (laf, button);

        auto expected = blank (c.width, c.height);
        if (! c.area.isEmpty())
        {
            Graphics g (expected);
            g.setFont (Font (c.fontHeight));
            g.setColour (Colour (c.drawnColour));
            // The reference is drawn with the same font height, colour, area and justification,
            // and at most 2 lines, so only layout differences show up.
            g.drawFittedText (c.text, c.area, c.justification, 2);
        }

        EXPECT_EQ (firstDifference (image, expected), "");

        if (! c.area.isEmpty())
        {
            // Guards against a reference that is itself blank, which would let an undrawn button
            // pass.
            EXPECT_FALSE (isBlank (image));
        }
    }
}

TEST_F (PresetBarLook, JustificationIsVisibleInTheDrawing)
{
    // Guards the table above: the short texts it uses do come out differently when centred.
    TextButton button ("Warm Vocal");
    button.setSize (222, 20);
    const auto drawn = paintText (laf, button);

    auto centred = blank (222, 20);
    {
        Graphics g (centred);
        g.setFont (Font (12.0f));
        g.setColour (Colours::white);
        // Same font, colour, area and line limit as the free-button case, differing only in
        // justification.
        g.drawFittedText ("Warm Vocal", { 7, 4, 208, 12 }, Justification::centred, 2);
    }

    EXPECT_NE (firstDifference (drawn, centred), "");
}
