/*
 * Unit tests that pin down the custom look-and-feel: which typeface it hands out for fonts, which
 * colour IDs it sets, how it builds slider text boxes, and how it splits a slider's bounds into
 * text box and track. Each case runs under a fixture that installs one instance as the
 * process-wide default and empties the shared typeface cache around the test, so font resolution
 * inside the framework goes through that instance. Helper functions send a wheel event by hand and
 * render text into images. A pixel comparison from the shared image helpers decides whether two
 * renderings match.
 */
#include "ui/lookandfeel/LookAndFeel_TirEuro.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include "tests/common/ImageTestHelpers.h"

// The same font file the look-and-feel embeds, to tell its face apart from whatever the system has.
#include "TirEuroTypeface.inc"

using namespace juce;

namespace
{
// Builds a face straight from the embedded font bytes, without going through the look-and-feel,
// and reports its family name. Only the name is used, to tell the embedded face apart from a
// system font.
String embeddedUiFamily() { return Typeface::createSystemTypefaceFor (temp9, sizeof (temp9))->getName(); }

// Family name of the face loaded from the bundled binary resource that the slider text box is
// expected to use. It is compared against embeddedUiFamily to show that the two faces differ.
String textBoxFamily()
{
    return Typeface::createSystemTypefaceFor (BinaryData::InconsolataBold_ttf,
                                              (size_t) BinaryData::InconsolataBold_ttfSize)
        ->getName();
}

// In SetUp the default is switched first and the cache is cleared after, so no face cached under
// the previous default survives into the case. TearDown restores the built-in default and clears
// the cache again before laf, a member, is destroyed.
class LookAndFeelTirEuro : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LookAndFeel::setDefaultLookAndFeel (&laf);
        // The framework's typeface cache is shared by the whole process: start every case from an
        // empty one so that a face resolved under another default cannot answer for ours.
        Typeface::clearTypefaceCache();
    }

    void TearDown() override
    {
        // Resetting to nullptr here means the process-wide default never outlives the fixture's
        // laf, which goes away with the fixture after TearDown returns.
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }

    // A fresh instance for each test case.
    LookAndFeel_TirEuro laf;
};

// Returns the first Label child of the slider, or nullptr if it has none. Only the first match
// counts, so a label added later is never found by this helper. The caller then checks that the
// result is the look-and-feel's own label type.
Label* findTextBox (Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<Label*> (child))
            return label;

    return nullptr;
}

// Delivers one synthetic wheel step straight to target's mouseWheelMove. Its source and originator
// are both set to target, at local position (5, 5). No real input goes through the desktop, so the
// wheel can reach a slider only through whatever target's own handler does with it, such as
// passing it on to its parent.
void turnWheel (Component& target)
{
    const auto now = Time::getCurrentTime();
    const Point<float> position (5.0f, 5.0f);
    const MouseEvent event (Desktop::getInstance().getMainMouseSource(), position, ModifierKeys(),
                            MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                            MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX,
                            MouseInputSource::defaultTiltY, &target, &target, now, position, now, 0, false);
    MouseWheelDetails wheel;
    wheel.deltaX = 0.0f;
    // A non-smooth vertical delta of 0.5 with zero horizontal delta. This is enough to move a
    // slider's value, which the last check of the wheel test relies on.
    wheel.deltaY = 0.5f;
    wheel.isReversed = false;
    wheel.isSmooth = false;
    wheel.isInertial = false;
    target.mouseWheelMove (event, wheel);
}
} // namespace

//==============================================================================
TEST_F (LookAndFeelTirEuro, EveryFontWithoutATypefaceGetsTheOneEmbeddedFace)
{
    // The face returned for a default Font is the reference. Every later request must return this
    // very pointer, not just a face with the same family name.
    const auto shared = laf.getTypefaceForFont (Font());
    ASSERT_NE (shared, nullptr);
    EXPECT_EQ (shared->getName(), embeddedUiFamily());

    // These requests cover several sizes and style flags, the framework's generic family
    // placeholders, a real system family, and a family that does not exist with a style name. None
    // carries its own typeface, so all of them must resolve to the single shared embedded face.
    const Font requests[] = {
        Font (12.0f),
        Font (30.0f, Font::bold),
        Font (14.0f, Font::italic | Font::underlined),
        Font (Font::getDefaultMonospacedFontName(), 14.0f, Font::bold | Font::italic),
        Font (Font::getDefaultSerifFontName(), 20.0f, Font::plain),
        Font ("DejaVu Sans", 16.0f, Font::plain),
        Font ("No Such Family", "Condensed Black", 18.0f),
    };

    for (const auto& font : requests)
    {
        // Labels any failure with the family and style that were requested.
        SCOPED_TRACE ((font.getTypefaceName() + " / " + font.getTypefaceStyle()).toStdString());
        EXPECT_EQ (laf.getTypefaceForFont (font).get(), shared.get());
        // The framework resolves a font through the default look-and-feel, which is ours here.
        EXPECT_EQ (font.getTypefacePtr().get(), shared.get());
    }

    // One face for the whole module, not one per look-and-feel object.
    LookAndFeel_TirEuro another;
    EXPECT_EQ (another.getTypefaceForFont (Font (40.0f, Font::bold)).get(), shared.get());
}

TEST_F (LookAndFeelTirEuro, FontWithItsOwnTypefaceKeepsIt)
{
    // A face made directly from resource bytes and attached to the font. The look-and-feel must
    // leave it in place because the font already has a typeface.
    const auto own = Typeface::createSystemTypefaceFor (BinaryData::InconsolataBold_ttf,
                                                        (size_t) BinaryData::InconsolataBold_ttfSize);
    Font font (own);
    font.setHeight (14.0f);
    // Also shows that setHeight keeps the attached typeface.
    EXPECT_EQ (font.getTypefacePtr().get(), own.get());
    EXPECT_NE (font.getTypefacePtr().get(), laf.getTypefaceForFont (Font()).get());
}

// The popup font keeps the generic sans-serif placeholder name but must still resolve to the
// shared embedded face. That is why both the name and the resolved pointer are checked.
TEST_F (LookAndFeelTirEuro, PopupMenuFontIsPlainHeight12InTheEmbeddedFace)
{
    const auto font = laf.getPopupMenuFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 12.0f);
    EXPECT_EQ (font.getStyleFlags(), (int) Font::plain);
    EXPECT_EQ (font.getTypefaceName(), Font::getDefaultSansSerifFontName());
    EXPECT_EQ (font.getTypefacePtr().get(), laf.getTypefaceForFont (Font()).get());
}

//==============================================================================
TEST_F (LookAndFeelTirEuro, AppliesTheColourScheme)
{
    // Pairs a colour ID with the exact ARGB value the scheme must store. Alpha is the top byte, so
    // 0x95ffffff is white at alpha 0x95 and 0x00000000 is fully transparent.
    struct Row
    {
        int id;
        uint32 argb;
    };

    // First and last rows, and the ones the product's own components show.
    const Row rows[] = {
        { TextButton::buttonColourId, 0xff222223 },
        { TextButton::buttonOnColourId, 0xffc4c4cd },
        { TextButton::textColourOnId, 0xff111112 },
        { TextButton::textColourOffId, 0xffffffff },
        { ToggleButton::textColourId, 0xff000000 },
        { ToggleButton::tickColourId, 0xccffffff },
        { TextEditor::highlightColourId, 0x95ffffff },
        { TextEditor::shadowColourId, 0x38000000 },
        { Label::backgroundColourId, 0x00000000 },
        { Label::textColourId, 0xffffffff },
        { Label::outlineColourId, 0x00000000 },
        { PopupMenu::backgroundColourId, 0xff2c2c2c },
        { PopupMenu::highlightedTextColourId, 0xff111111 },
        { PopupMenu::highlightedBackgroundColourId, 0xffdedcd4 },
        { ComboBox::buttonColourId, 0xffbbbbff },
        { ComboBox::outlineColourId, 0xff1c1c1c },
        { ComboBox::backgroundColourId, 0xff333336 },
        { ComboBox::arrowColourId, 0xffffffff },
        { Slider::rotarySliderFillColourId, 0x7f0000ff },
        { Slider::textBoxTextColourId, 0xffb9b9b9 },
        { Slider::textBoxBackgroundColourId, 0xff222222 },
        { ResizableWindow::backgroundColourId, 0xff777777 },
        { AlertWindow::backgroundColourId, 0xff333333 },
        { AlertWindow::textColourId, 0xffeeeeee },
        { AlertWindow::outlineColourId, 0xff666666 },
        { TooltipWindow::backgroundColourId, 0xffeeeebb },
        { TooltipWindow::textColourId, 0xff000000 },
        { TooltipWindow::outlineColourId, 0x4c000000 },
        { DrawableButton::textColourId, 0xff000000 },
        { DrawableButton::textColourOnId, 0xff000000 },
        { DrawableButton::backgroundColourId, 0x00000000 },
        { DrawableButton::backgroundOnColourId, 0x00000000 },
        { GroupComponent::outlineColourId, 0x66000000 },
        { GroupComponent::textColourId, 0xffffffff },
        { FileChooserDialogBox::titleTextColourId, 0xff000000 },
    };

    for (const auto& row : rows)
    {
        // Shows the failing ID in hex so it can be matched to its enum constant.
        SCOPED_TRACE (String::toHexString (row.id).toStdString());
        // Both checks run so that an ID missing from the scheme fails on its own, instead of
        // depending on whatever findColour yields for it.
        EXPECT_TRUE (laf.isColourSpecified (row.id));
        EXPECT_EQ (laf.findColour (row.id).getARGB(), row.argb);
    }
}

// Compares against a freshly built LookAndFeel_V3 rather than fixed values. If the scheme starts
// setting one of these IDs, this test fails. The offset ID checks that an arbitrary unused ID gets
// the same answer as it does from the base.
TEST_F (LookAndFeelTirEuro, ColoursOutsideTheSchemeKeepTheV3Values)
{
    const LookAndFeel_V3 v3;
    const int untouched[] = {
        Label::textWhenEditingColourId,
        Label::backgroundWhenEditingColourId,
        ComboBox::focusedOutlineColourId,
        ScrollBar::trackColourId,
        TreeView::oddItemsColourId,
        DocumentWindow::textColourId,
        TextEditor::focusedOutlineColourId + 0x100000, // an id no component uses
    };

    for (const auto id : untouched)
    {
        SCOPED_TRACE (String::toHexString (id).toStdString());
        EXPECT_EQ (laf.isColourSpecified (id), v3.isColourSpecified (id));

        // Colours are compared only where the base specifies the ID, since an unspecified lookup
        // gives no value worth comparing.
        if (v3.isColourSpecified (id))
        {
            EXPECT_EQ (laf.findColour (id), v3.findColour (id));
        }
    }
}

//==============================================================================
TEST_F (LookAndFeelTirEuro, SliderTextBoxTakesItsColoursFromTheSlider)
{
    // Expected label and editor backgrounds for each style, given a slider background of
    // 0x40405060. Non-bar styles give the label 0x40405060 unchanged and the editor 0xff405060,
    // the same RGB with alpha forced to 0xff. Bar styles give the label 0x00000000 and the editor
    // 0xb2405060.
    struct Case
    {
        Slider::SliderStyle style;
        uint32 labelBackground, editorBackground;
    };

    // The slider's box background is deliberately translucent: the editor replaces its alpha,
    // the label keeps it (or goes fully transparent over a bar).
    const Case cases[] = {
        { Slider::LinearBar, 0x00000000, 0xb2405060 },          { Slider::LinearBarVertical, 0x00000000, 0xb2405060 },
        { Slider::LinearHorizontal, 0x40405060, 0xff405060 },   { Slider::LinearVertical, 0x40405060, 0xff405060 },
        { Slider::RotaryVerticalDrag, 0x40405060, 0xff405060 }, { Slider::IncDecButtons, 0x40405060, 0xff405060 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ((int) c.style);
        // NoTextBox means the slider builds no box of its own. The test calls createSliderTextBox
        // directly and owns the result through unique_ptr.
        Slider slider (c.style, Slider::NoTextBox);
        // Four distinct values, so each colour on the box can be traced to one slider colour. Text
        // maps to both the label and editor text, outline maps to both outlines, and highlight
        // maps to the editor highlight.
        slider.setColour (Slider::textBoxTextColourId, Colour (0xff102030));
        slider.setColour (Slider::textBoxBackgroundColourId, Colour (0x40405060));
        slider.setColour (Slider::textBoxOutlineColourId, Colour (0xff708090));
        slider.setColour (Slider::textBoxHighlightColourId, Colour (0x80a0b0c0));

        std::unique_ptr<Label> box (laf.createSliderTextBox (slider));
        ASSERT_NE (box, nullptr);
        // The box must be the look-and-feel's own label type, which the wheel test also relies on.
        EXPECT_NE (dynamic_cast<LookAndFeel_TirEuro::SliderLabelComp*> (box.get()), nullptr);
        EXPECT_TRUE (box->getName().isEmpty());
        EXPECT_TRUE (box->getText().isEmpty());
        EXPECT_EQ (box->getJustificationType(), Justification (Justification::centred));

        EXPECT_EQ (box->findColour (Label::textColourId).getARGB(), 0xff102030u);
        EXPECT_EQ (box->findColour (TextEditor::textColourId).getARGB(), 0xff102030u);
        EXPECT_EQ (box->findColour (Label::backgroundColourId).getARGB(), c.labelBackground);
        EXPECT_EQ (box->findColour (TextEditor::backgroundColourId).getARGB(), c.editorBackground);
        EXPECT_EQ (box->findColour (Label::outlineColourId).getARGB(), 0xff708090u);
        EXPECT_EQ (box->findColour (TextEditor::outlineColourId).getARGB(), 0xff708090u);
        EXPECT_EQ (box->findColour (TextEditor::highlightColourId).getARGB(), 0x80a0b0c0u);
    }
}

// With no overrides on the slider, the box falls back to the scheme's text-box colours: 0xffb9b9b9
// text on 0xff222222. The editor keeps 0xff222222 as its background.
TEST_F (LookAndFeelTirEuro, SliderTextBoxDefaultsToTheSchemeAndEditsDecimals)
{
    Slider slider (Slider::LinearHorizontal, Slider::NoTextBox);
    std::unique_ptr<Label> box (laf.createSliderTextBox (slider));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->findColour (Label::textColourId).getARGB(), 0xffb9b9b9u);
    EXPECT_EQ (box->findColour (Label::backgroundColourId).getARGB(), 0xff222222u);

    // On screen, as a slider's box is when someone edits it: only a showing component can take the
    // keyboard focus that its editor asks for.
    box->setSize (60, 20);
    box->addToDesktop (0);
    box->setVisible (true);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    // The editor asks for a decimal keyboard, so on-screen keyboards offer digits and a point.
    EXPECT_EQ (editor->getKeyboardType(), TextInputTarget::decimalKeyboard);
    EXPECT_EQ (editor->findColour (TextEditor::backgroundColourId).getARGB(), 0xff222222u);
    // Closes the editor and discards its text, so no value is committed when the box is destroyed.
    box->hideEditor (true);
}

// The box must use the bundled resource face at height 14, not the UI face.
TEST_F (LookAndFeelTirEuro, SliderTextBoxUsesTheEmbeddedMonospacedFontAt14)
{
    Slider slider (Slider::LinearHorizontal, Slider::TextBoxLeft);
    std::unique_ptr<Label> box (laf.createSliderTextBox (slider));
    ASSERT_NE (box, nullptr);

    const auto font = box->getFont();
    EXPECT_FLOAT_EQ (font.getHeight(), 14.0f);
    ASSERT_NE (font.getTypefacePtr(), nullptr);
    EXPECT_EQ (font.getTypefacePtr()->getName(), textBoxFamily());
    EXPECT_NE (font.getTypefacePtr()->getName(), embeddedUiFamily());
    // Equal widths for "1111" and "-8.8" show that digits, sign and point take the same advance,
    // as in a monospaced face.
    EXPECT_FLOAT_EQ (font.getStringWidthFloat ("1111"), font.getStringWidthFloat ("-8.8"));
}

// The range and bounds give a wheel step something to change. A value of 0.5 sits mid-range, so a
// step in either direction shows up.
TEST_F (LookAndFeelTirEuro, SliderTextBoxLeavesTheMouseWheelAlone)
{
    Slider slider (Slider::LinearHorizontal, Slider::TextBoxLeft);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5, dontSendNotification);
    slider.setBounds (0, 0, 200, 30);

    // A slider built with TextBoxLeft creates its own box through the default look-and-feel, which
    // is the fixture's instance.
    auto* box = findTextBox (slider);
    ASSERT_NE (box, nullptr);
    EXPECT_NE (dynamic_cast<LookAndFeel_TirEuro::SliderLabelComp*> (box), nullptr);

    // The wheel goes to the box itself. A value still at 0.5 shows that the box does not pass the
    // wheel on to the slider.
    turnWheel (*box);
    EXPECT_EQ (slider.getValue(), 0.5);

    // The same wheel over an ordinary label reaches the slider and moves it.
    Label plain;
    slider.addAndMakeVisible (plain);
    turnWheel (plain);
    EXPECT_NE (slider.getValue(), 0.5);
}

//==============================================================================
TEST_F (LookAndFeelTirEuro, SliderLayout)
{
    // Inputs are the style, box position, slider size and requested box size. Expected results are
    // the text-box and track rectangles as (x, y, width, height).
    struct Case
    {
        const char* what;
        Slider::SliderStyle style;
        Slider::TextEntryBoxPosition position;
        int width, height, boxWidth, boxHeight;
        Rectangle<int> textBox, sliderArea;
    };

    // Worked cases: "box right" at 200 x 30 with a 50 x 20 box puts the box at x = 200 - 50 = 150
    // and centres it at y = (30 - 20) / 2 = 5. "Box above, odd centring" gives x = (41 - 30) / 2 =
    // 5, with the half pixel dropped. "Box left keeps 30 px" shrinks a 60 px box to 40 - 30 = 10.
    const Case cases[] = {
        { "rotary, no box: whole bounds",
          Slider::RotaryHorizontalVerticalDrag,
          Slider::NoTextBox,
          58,
          58,
          80,
          20,
          {},
          { 0, 0, 58, 58 } },
        { "box left keeps 30 px",
          Slider::LinearHorizontal,
          Slider::TextBoxLeft,
          40,
          20,
          60,
          20,
          { 0, 0, 10, 20 },
          { 19, 0, 12, 20 } },
        { "box right",
          Slider::LinearHorizontal,
          Slider::TextBoxRight,
          200,
          30,
          50,
          20,
          { 150, 5, 50, 20 },
          { 9, 0, 132, 30 } },
        { "box below, vertical",
          Slider::LinearVertical,
          Slider::TextBoxBelow,
          40,
          200,
          40,
          20,
          { 0, 180, 40, 20 },
          { 0, 9, 40, 162 } },
        { "box above, odd centring",
          Slider::LinearVertical,
          Slider::TextBoxAbove,
          41,
          100,
          30,
          25,
          { 5, 0, 30, 25 },
          { 0, 34, 41, 57 } },
        { "box above keeps 15 px",
          Slider::LinearHorizontal,
          Slider::TextBoxAbove,
          50,
          10,
          80,
          20,
          { 0, 0, 50, 0 },
          { 7, 0, 36, 10 } },
        { "rotary, box below",
          Slider::Rotary,
          Slider::TextBoxBelow,
          80,
          80,
          60,
          20,
          { 10, 60, 60, 20 },
          { 0, 0, 80, 60 } },
        { "rotary, box above",
          Slider::RotaryVerticalDrag,
          Slider::TextBoxAbove,
          51,
          60,
          20,
          16,
          { 15, 0, 20, 16 },
          { 0, 16, 51, 44 } },
        { "rotary, box right",
          Slider::RotaryHorizontalVerticalDrag,
          Slider::TextBoxRight,
          100,
          40,
          80,
          20,
          { 30, 10, 70, 20 },
          { 0, 0, 30, 40 } },
        { "inc/dec, box left",
          Slider::IncDecButtons,
          Slider::TextBoxLeft,
          100,
          30,
          60,
          30,
          { 0, 0, 60, 30 },
          { 60, 0, 40, 30 } },
        { "bar: box covers all",
          Slider::LinearBar,
          Slider::TextBoxLeft,
          100,
          20,
          50,
          20,
          { 0, 0, 100, 20 },
          { 1, 1, 98, 18 } },
        { "vertical bar",
          Slider::LinearBarVertical,
          Slider::TextBoxAbove,
          20,
          100,
          20,
          20,
          { 0, 0, 20, 100 },
          { 1, 1, 18, 98 } },
        { "bar without box", Slider::LinearBar, Slider::NoTextBox, 100, 20, 50, 20, {}, { 1, 1, 98, 18 } },
        { "tiny bar", Slider::LinearBar, Slider::NoTextBox, 1, 1, 50, 20, {}, { 1, 1, 0, 0 } },
        { "two-value horizontal",
          Slider::TwoValueHorizontal,
          Slider::NoTextBox,
          100,
          10,
          50,
          20,
          {},
          { 7, 0, 86, 10 } },
        { "three-value horizontal",
          Slider::ThreeValueHorizontal,
          Slider::NoTextBox,
          100,
          40,
          50,
          20,
          {},
          { 9, 0, 82, 40 } },
        { "two-value vertical", Slider::TwoValueVertical, Slider::NoTextBox, 30, 100, 50, 20, {}, { 0, 9, 30, 82 } },
        { "three-value vertical",
          Slider::ThreeValueVertical,
          Slider::NoTextBox,
          10,
          100,
          50,
          20,
          {},
          { 0, 7, 10, 86 } },
        { "narrow horizontal", Slider::LinearHorizontal, Slider::NoTextBox, 6, 30, 50, 20, {}, { 5, 0, 0, 30 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Slider slider (c.style, c.position);
        // Sets the case's box width and height, which the constructor's position argument alone
        // does not supply.
        slider.setTextBoxStyle (c.position, false, c.boxWidth, c.boxHeight);
        // Bounds are set last, since the layout is computed from the slider's current size.
        slider.setBounds (0, 0, c.width, c.height);

        // The layout is asked for directly rather than read from child bounds, so the result does
        // not depend on the slider having laid itself out.
        const auto layout = laf.getSliderLayout (slider);
        EXPECT_EQ (layout.textBoxBounds, c.textBox) << layout.textBoxBounds.toString();
        EXPECT_EQ (layout.sliderBounds, c.sliderArea) << layout.sliderBounds.toString();
    }
}

//==============================================================================
namespace
{
// Draws one fixed white line, left-aligned and vertically centred, in a 260 x 40 area with the
// given font. Because the font goes through Graphics, a font without its own face is resolved by
// the default look-and-feel.
class TextPainter : public Component
{
public:
    explicit TextPainter (Font fontToUse) : font (fontToUse) { setSize (260, 40); }

    void paint (Graphics& g) override
    {
        g.setColour (Colours::white);
        g.setFont (font);
        g.drawText ("Lumora MX-318 -12.5 dB", getLocalBounds(), Justification::centredLeft);
    }

private:
    Font font;
};

// Renders the painter offscreen; the component is never added to the desktop.
Image snapshot (Font font)
{
    TextPainter painter (font);
    return painter.createComponentSnapshot (painter.getLocalBounds());
}

// Counts pixels with alpha above 64, which ignores faint antialiased edges. It is used to confirm
// that the reference actually contains text.
int paintedPixels (const Image& image)
{
    int count = 0;
    const Image::BitmapData data (image, Image::BitmapData::readOnly);

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (data.getPixelColour (x, y).getAlpha() > 64)
                ++count;

    return count;
}

} // namespace

// Matching snapshots prove which face is used for drawing, not only which one getTypefaceForFont
// reports.
TEST_F (LookAndFeelTirEuro, TextWithoutATypefaceDrawsInTheEmbeddedFace)
{
    // Drawn from a face of our own, made from the same font file.
    Font embedded (Typeface::createSystemTypefaceFor (temp9, sizeof (temp9)));
    embedded.setHeight (24.0f);
    const auto reference = snapshot (embedded);
    ASSERT_TRUE (reference.isValid());
    // At least 300 strong pixels guards against an empty reference, which any empty rendering
    // would also match.
    EXPECT_GT (paintedPixels (reference), 300);

    // A plain request and a bold monospaced one both come out in the embedded face.
    EXPECT_EQ (firstDifference (snapshot (Font (24.0f)), reference), "");
    EXPECT_EQ (firstDifference (snapshot (Font (Font::getDefaultMonospacedFontName(), 24.0f, Font::bold)), reference),
               "");

    // The comparison tells faces apart: the text-box face draws differently.
    Font other (Typeface::createSystemTypefaceFor (BinaryData::InconsolataBold_ttf,
                                                   (size_t) BinaryData::InconsolataBold_ttfSize));
    other.setHeight (24.0f);
    // Without this check, a comparison that ignored glyph shapes would still pass the two checks
    // above.
    EXPECT_NE (firstDifference (snapshot (other), reference), "");
}
