/*
 * Checks the front panel editor against a fixed table of its expected children. Each table row
 * gives a child's name, kind, bounds and embedded artwork, in child order. members() returns the
 * editor's member pointers in that same order, so every test pairs row i with child i. Each test
 * builds a fresh PluginUI_Lumora and compares rendered snapshots with images computed from the
 * same binary resources, using the blank, expectedFrame and firstDifference helpers. Other tests
 * probe hit-testing, resizing, toggling and the global look-and-feel default, which the panel
 * replaces with its own and the fixture clears after each test.
 */
#include "ui/PluginUI_Lumora.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/common/ImageTestHelpers.h"

using namespace juce;

namespace
{

// Points at an embedded binary blob and its byte count. image() decodes it through JUCE's image
// cache, so repeated calls for the same data may return a shared image.
struct Resource
{
    const char* data;
    int size;

    Image image() const { return ImageCache::getFromMemory (data, size); }
};

// Pairs a BinaryData symbol with its Size constant by token pasting; for example, knob_png expands
// to BinaryData::knob_png and BinaryData::knob_pngSize.
#define LUMORA_RESOURCE(name) \
    Resource { BinaryData::name, BinaryData::name##Size }

// Chooses how a row is checked: labels and switches by their type, and knobs, faders and displays
// as sliders. Displays must also ignore the mouse and keep no cached image.
enum class Kind
{
    label,
    knob,
    fader,
    display,
    switchButton
};

// The panel at its own size, child by child in child order.
struct Row
{
    const char* name;
    Kind kind;
    // Expected bounds at the panel's built size of 1241 by 222. Lower-row knobs move with the
    // height, as isLowerRow and the resize test describe.
    Rectangle<int> bounds;
    Resource strip {}; // the film strip of a slider
    // Frames stacked in the strip, used to compute which frame a value shows. It is zero for the
    // label and the switches, which have no strip.
    int frames = 0;
    Resource offImage {}; // the images of a switch
    Resource onImage {};
};

const std::vector<Row>& panelTable()
{
    // Built once on first call and shared by every test. Its order must match members() and the
    // panel's child order, because tests pair them by index. There are twenty-nine rows: one
    // label, eleven knobs, eight switches, three displays and six faders. The twenty knob, fader
    // and display rows carry a strip.
    static const std::vector<Row> rows {
        { "vuMeterOverlayLabel", Kind::label, { 538, 39, 167, 72 } },
        { "inputGainKnob", Kind::knob, { 105, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "thresholdKnob", Kind::knob, { 187, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "sidechainLFGainKnob", Kind::knob, { 268, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "sidechainHFGainKnob", Kind::knob, { 351, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "attackKnob", Kind::knob, { 105, 152, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "releaseKnob", Kind::knob, { 187, 152, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "siderchainLFFrequencyKnob", Kind::knob, { 268, 152, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "siderchainHFFrequencyKnob", Kind::knob, { 351, 152, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "ratioKnob", Kind::knob, { 433, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "makeUpGainKnob", Kind::knob, { 433, 152, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "outputKnob", Kind::knob, { 1088, 37, 58, 58 }, LUMORA_RESOURCE (knob_png), 102 },
        { "attackInSwitch",
          Kind::switchButton,
          { 110, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "tspInSwitch",
          Kind::switchButton,
          { 150, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "preEQSwitch",
          Kind::switchButton,
          { 190, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (preSwitchOff_png),
          LUMORA_RESOURCE (preSwitchOn_png) },
        { "sideChainInSwitch",
          Kind::switchButton,
          { 271, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "sideChainListenSwitch",
          Kind::switchButton,
          { 353, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "compressorInSwitch",
          Kind::switchButton,
          { 436, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "eqInSwitch",
          Kind::switchButton,
          { 1092, 104, 40, 40 },
          {},
          0,
          LUMORA_RESOURCE (inSwitchOff_png),
          LUMORA_RESOURCE (inSwitchOn_png) },
        { "powerSwitch",
          Kind::switchButton,
          { 1079, 155, 64, 48 },
          {},
          0,
          LUMORA_RESOURCE (powerSwitchOff_png),
          LUMORA_RESOURCE (powerSwitchOn_png) },
        { "levelMeterL", Kind::display, { 1001, 38, 14, 137 }, LUMORA_RESOURCE (levelMeter_png), 22 },
        { "levelMeterR", Kind::display, { 1029, 38, 14, 137 }, LUMORA_RESOURCE (levelMeter_png), 22 },
        { "eq001Slider", Kind::fader, { 756, 35, 45, 150 }, LUMORA_RESOURCE (eqFader1_png), 100 },
        { "eq002Slider", Kind::fader, { 790, 35, 45, 150 }, LUMORA_RESOURCE (eqFader2_png), 100 },
        { "eq003Slider", Kind::fader, { 823, 35, 45, 150 }, LUMORA_RESOURCE (eqFader3_png), 100 },
        { "eq004Slider", Kind::fader, { 856, 35, 45, 150 }, LUMORA_RESOURCE (eqFader4_png), 100 },
        { "eq005Slider", Kind::fader, { 890, 35, 45, 150 }, LUMORA_RESOURCE (eqFader5_png), 100 },
        { "eq006Slider", Kind::fader, { 924, 35, 33, 150 }, LUMORA_RESOURCE (eqFader6_png), 100 },
        { "vuMeterKnob", Kind::display, { 538, 38, 160, 80 }, LUMORA_RESOURCE (vuNeedle_png), 101 },
    };
    return rows;
}

// Picks out the second knob row by its built y of 152. That row holds five knobs: attack, release,
// both frequency knobs and make-up gain. These are the only children whose y depends on the
// panel's height.
bool isLowerRow (const Row& row) { return row.kind == Kind::knob && row.bounds.getY() == 152; }

// The members the editor reaches, in the order of the table.
std::vector<Component*> members (PluginUI_Lumora& p)
{
    // Raw pointers taken from the editor's owning members. They are valid only while the panel
    // lives, and their order must match panelTable() row by row.
    return { p.vuMeterOverlayLabel.get(),
             p.inputGainKnob.get(),
             p.thresholdKnob.get(),
             p.sidechainLFGainKnob.get(),
             p.sidechainHFGainKnob.get(),
             p.attackKnob.get(),
             p.releaseKnob.get(),
             p.siderchainLFFrequencyKnob.get(),
             p.siderchainHFFrequencyKnob.get(),
             p.ratioKnob.get(),
             p.makeUpGainKnob.get(),
             p.outputKnob.get(),
             p.attackInSwitch.get(),
             p.tspInSwitch.get(),
             p.preEQSwitch.get(),
             p.sideChainInSwitch.get(),
             p.sideChainListenSwitch.get(),
             p.compressorInSwitch.get(),
             p.eqInSwitch.get(),
             p.powerSwitch.get(),
             p.levelMeterL.get(),
             p.levelMeterR.get(),
             p.eq001Slider.get(),
             p.eq002Slider.get(),
             p.eq003Slider.get(),
             p.eq004Slider.get(),
             p.eq005Slider.get(),
             p.eq006Slider.get(),
             p.vuMeterKnob.get() };
}

// Counts every notification a button gives its listeners.
struct ButtonSpy : public Button::Listener
{
    // The toggle test expects clicks to grow by exactly one per triggerClick. The toggleOn test
    // expects both counters to stay at zero.
    void buttonClicked (Button*) override { ++clicks; }
    void buttonStateChanged (Button*) override { ++stateChanges; }

    int clicks = 0;
    int stateChanges = 0;
};

// Shared fixture for every panel test; it holds no state and only clears the global default look
// after each test.
class FrontPanel : public ::testing::Test
{
protected:
    // gtest runs this after every test body, even one stopped by a fatal assertion, so a failing
    // test still clears the default.
    void TearDown() override
    {
        // No test may leave a default behind that outlives its owner.
        LookAndFeel::setDefaultLookAndFeel (nullptr);
    }
};
} // namespace

//==============================================================================
TEST_F (FrontPanel, ChildrenFollowTheTableInNameKindOrderAndBounds)
{
    // Built at its default size, which the table's bounds assume.
    PluginUI_Lumora panel;
    EXPECT_EQ (panel.getWidth(), 1241);
    EXPECT_EQ (panel.getHeight(), 222);

    const auto& table = panelTable();
    const auto reached = members (panel);
    // Fatal rather than EXPECT, because the loop below indexes children by table position and
    // would run past the end if the counts differed.
    ASSERT_EQ (panel.getNumChildComponents(), (int) table.size());

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        SCOPED_TRACE (row.name);
        auto* child = panel.getChildComponent ((int) i);

        // Child order is the z-order, and the editor's member holds that very child.
        EXPECT_EQ (child, reached[i]);
        EXPECT_EQ (child->getName(), String (row.name));
        EXPECT_EQ (child->getBounds(), row.bounds);
        EXPECT_TRUE (child->isVisible());

        bool interceptsSelf = true, interceptsChildren = true;
        child->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
        const bool ignoresMouse = row.kind == Kind::display;
        // Displays (the two level meters and the VU needle) must let clicks through to whatever
        // lies beneath, both on themselves and for any children. Every other kind must take clicks
        // on itself.
        EXPECT_EQ (interceptsSelf, ! ignoresMouse);

        if (ignoresMouse)
        {
            EXPECT_FALSE (interceptsChildren);
        }

        // Knobs and faders keep a cached rendering through the meter repaints; the displays do not.
        const bool buffered = row.kind == Kind::knob || row.kind == Kind::fader;
        // JUCE returns a non-null cached image only once buffering to an image or a custom cache
        // has been set on the component.
        EXPECT_EQ (child->getCachedComponentImage() != nullptr, buffered);

        switch (row.kind)
        {
            case Kind::label:
                EXPECT_NE (dynamic_cast<Label*> (child), nullptr);
                break;

            case Kind::switchButton:
                EXPECT_NE (dynamic_cast<ImageButton*> (child), nullptr);
                break;

            case Kind::knob:
            case Kind::fader:
            case Kind::display:
            {
                // All three slider kinds must share the same style, the same hidden text box and
                // the same 0 to 10 range in steps of 0.1. What tells them apart here is their
                // artwork and their mouse handling.
                auto* slider = dynamic_cast<Slider*> (child);
                // Fatal, since the checks below dereference the slider.
                ASSERT_NE (slider, nullptr);
                EXPECT_EQ (slider->getSliderStyle(), Slider::RotaryVerticalDrag);
                EXPECT_EQ (slider->getTextBoxPosition(), Slider::NoTextBox);
                EXPECT_EQ (slider->getMinimum(), 0.0);
                EXPECT_EQ (slider->getMaximum(), 10.0);
                EXPECT_DOUBLE_EQ (slider->getInterval(), 0.1);
                break;
            }
        }
    }
}

TEST_F (FrontPanel, EachSliderDrawsItsOwnFilmStripWithItsFrameCount)
{
    PluginUI_Lumora panel;
    const auto& table = panelTable();
    const auto reached = members (panel);
    // Collected so that, after the loop, no two sliders can be found sharing one look-and-feel
    // object.
    std::vector<LookAndFeel*> looks;

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        // Labels and switches cast to null and are skipped, so only the twenty rows with a strip
        // are checked.
        auto* slider = dynamic_cast<Slider*> (reached[i]);

        if (slider == nullptr)
            continue;

        SCOPED_TRACE (row.name);
        auto* look = &slider->getLookAndFeel();
        EXPECT_NE (dynamic_cast<LookAndFeel_TirFilmstripSlider*> (look), nullptr);
        // It must not be the global default either, so changing the default cannot change a film
        // strip.
        EXPECT_NE (look, &LookAndFeel::getDefaultLookAndFeel());
        looks.push_back (look);

        const auto strip = row.strip.image();
        ASSERT_TRUE (strip.isValid());
        // Narrowing the range to 0 to 1 lets the test values below read directly as fractions of
        // the travel.
        slider->setRange (0.0, 1.0);

        // Rest, middle (ceil ((frames - 1) / 2) = frames / 2) and top of the travel: a wrong strip or a wrong frame count picks
        // another frame or cuts the strip at other heights.
        const std::pair<double, int> positions[] = { { 0.0, 0 }, { 0.5, row.frames / 2 }, { 1.0, row.frames - 1 } };

        // Worked example: a knob with 102 frames must show frames 0, 51 and 101 for values 0, 0.5
        // and 1. A level meter with 22 frames must show 0, 11 and 21.
        for (const auto& [value, frame] : positions)
        {
            SCOPED_TRACE ("frame " + std::to_string (frame));
            slider->setValue (value, dontSendNotification);
            const auto shown = slider->createComponentSnapshot (slider->getLocalBounds());
            const auto expected =
                expectedFrame (strip, row.frames, frame, row.bounds.getWidth(), row.bounds.getHeight());
            // firstDifference returns an empty string when the images match, and otherwise a
            // description of where they part.
            EXPECT_EQ (firstDifference (shown, expected), "");

            // The neighbouring lower frame must also differ from the snapshot. Otherwise a strip
            // whose adjacent frames look alike would let an off-by-one frame pass.
            if (frame > 0)
            {
                EXPECT_NE (firstDifference (shown, expectedFrame (strip, row.frames, frame - 1, row.bounds.getWidth(),
                                                                  row.bounds.getHeight())),
                           "");
            }
        }
    }

    // Twenty sliders, twenty look objects.
    ASSERT_EQ (looks.size(), 20u);
    // Sorting puts equal pointers side by side; std::unique then returns end only if no two were
    // equal.
    std::sort (looks.begin(), looks.end());
    EXPECT_EQ (std::unique (looks.begin(), looks.end()), looks.end());
}

TEST_F (FrontPanel, SwitchesShowTheirImagesAndToggleOnClick)
{
    PluginUI_Lumora panel;
    const auto& table = panelTable();
    const auto reached = members (panel);
    // Counts the ImageButton children met in the loop; the final check requires all eight switches
    // from the table.
    int switches = 0;

    // Every pixel of the artwork scaled into the switch's bounds, at full opacity and uncoloured.
    const auto drawn = [] (const Image& image, Rectangle<int> bounds)
    {
        // Starts from a blank image, so areas the artwork leaves transparent also compare as
        // transparent against the snapshot.
        auto result = blank (bounds.getWidth(), bounds.getHeight());
        Graphics g (result);
        g.drawImage (image, bounds.withZeroOrigin().toFloat());
        return result;
    };

    for (size_t i = 0; i < table.size(); ++i)
    {
        const auto& row = table[i];
        auto* button = dynamic_cast<ImageButton*> (reached[i]);

        if (button == nullptr)
            continue;

        SCOPED_TRACE (row.name);
        ++switches;

        const auto off = row.offImage.image();
        const auto on = row.onImage.image();
        ASSERT_TRUE (off.isValid() && on.isValid());
        EXPECT_EQ (firstDifference (button->getNormalImage(), off), "");
        EXPECT_EQ (firstDifference (button->getOverImage(), off), "") << "hovering shows the off image";
        EXPECT_EQ (firstDifference (button->getDownImage(), on), "");
        EXPECT_EQ (button->getButtonText(), String());
        // Each click flips the toggle state by itself, with no handler needed, which the click
        // loop below relies on.
        EXPECT_TRUE (button->getClickingTogglesState());

        // The power switch starts on (active look); the others start off.
        const bool initiallyOn = button == panel.powerSwitch.get();
        EXPECT_EQ (button->getToggleState(), initiallyOn);

        ButtonSpy spy;
        // Counts notifications during the two clicks; the spy is removed before it goes out of
        // scope at the end of this iteration.
        button->addListener (&spy);

        for (int click = 1; click <= 2; ++click)
        {
            SCOPED_TRACE ("click " + std::to_string (click));
            // triggerClick posts its work to the message thread, so the dispatch loop is run for
            // 20 ms before the toggle state and click count are read.
            button->triggerClick();
            MessageManager::getInstance()->runDispatchLoopUntil (20);

            // Odd clicks flip the starting state and even clicks restore it. For the power switch,
            // which starts on, click 1 expects off and click 2 expects on. Every other switch
            // expects on and then off.
            const bool nowOn = initiallyOn != (click % 2 == 1);
            EXPECT_EQ (button->getToggleState(), nowOn);
            EXPECT_EQ (spy.clicks, click);

            // A programmatic click flashes the pressed look for a moment; end that flash so the
            // snapshot shows the resting look of the new state.
            button->setState (Button::buttonNormal);
            const auto shown = button->createComponentSnapshot (button->getLocalBounds());
            // The last argument allows a small per-pixel difference, since the button's own scaled
            // drawing and drawImage may round edge pixels differently.
            EXPECT_EQ (firstDifference (shown, drawn (nowOn ? on : off, row.bounds), 1), "");
        }

        // Detached before the spy is destroyed, so the button keeps no pointer to a dead listener.
        button->removeListener (&spy);
    }

    EXPECT_EQ (switches, 8);
}

TEST_F (FrontPanel, ClicksReachTheSwitchesAndPassThroughTheDisplays)
{
    PluginUI_Lumora panel;
    // JUCE's getComponentAt returns nothing for an invisible component, so the panel must be shown
    // before any hit can be found.
    panel.setVisible (true);

    struct Case
    {
        const char* what;
        Point<int> point;
        const char* receiver; // nullptr: the panel itself
    };

    // A switch's corners still count, because its hit area is its rectangle rather than its round
    // artwork. The needle spans y 38 to 117 and the label y 39 to 110, so y 38 and y 114 fall on
    // the needle alone and pass through to the panel. The point at x 149, y 143 is the last pixel
    // of a 40 by 40 switch at 110, 104, and x 150 is the first pixel of the next.
    const Case cases[] = {
        { "switch top-left corner, outside its round artwork", { 110, 104 }, "attackInSwitch" },
        { "switch bottom-right corner", { 149, 143 }, "attackInSwitch" },
        { "next switch", { 150, 104 }, "tspInSwitch" },
        { "power switch corner", { 1142, 202 }, "powerSwitch" },
        { "knob in the lower row", { 134, 181 }, "attackKnob" },
        { "fader", { 780, 100 }, "eq001Slider" },
        { "needle over the overlay label", { 600, 70 }, "vuMeterOverlayLabel" },
        { "needle's top row, above the label", { 600, 38 }, nullptr },
        { "needle's bottom, below the label", { 600, 114 }, nullptr },
        { "left level meter", { 1008, 100 }, nullptr },
        { "right level meter", { 1036, 170 }, nullptr },
        { "bare panel", { 20, 20 }, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* hit = panel.getComponentAt (c.point);
        ASSERT_NE (hit, nullptr);
        EXPECT_EQ (hit->getName(), c.receiver == nullptr ? panel.getName() : String (c.receiver));
        // Checked by identity as well as by name, so a child that merely shared the panel's name
        // could not pass as the panel.
        EXPECT_EQ (hit == &panel, c.receiver == nullptr);
    }
}

TEST_F (FrontPanel, ResizedMovesOnlyTheLowerKnobRow)
{
    PluginUI_Lumora panel;

    // In turn taller, narrower, wider and shorter, then back to the built size. The lower row sits
    // at height minus 70: y 230 at 300 tall, 152 at 222 and 110 at 180. Width changes move
    // nothing.
    const std::pair<int, int> sizes[] = { { 1241, 300 }, { 1000, 222 }, { 1500, 180 }, { 1241, 222 } };

    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE (std::to_string (width) + " x " + std::to_string (height));
        panel.setSize (width, height);

        const auto reached = members (panel);

        for (size_t i = 0; i < panelTable().size(); ++i)
        {
            const auto& row = panelTable()[i];
            SCOPED_TRACE (row.name);
            // Every other child keeps its table bounds whatever the size.
            const auto expected = isLowerRow (row) ? row.bounds.withY (height - 70) : row.bounds;
            EXPECT_EQ (reached[i]->getBounds(), expected);
        }
    }
}

TEST_F (FrontPanel, OverlayLabelIsAnEmptyInertTransparentLabel)
{
    PluginUI_Lumora panel;
    // The label is reached through the editor's member, which owns it.
    auto& label = *panel.vuMeterOverlayLabel;

    EXPECT_EQ (label.getText(), String());
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 15.0f);
    EXPECT_EQ (label.getFont().getTypefaceStyle(), String ("Regular"));
    EXPECT_EQ (label.getJustificationType(), Justification (Justification::centredLeft));
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_FALSE (label.doesLossOfFocusDiscardChanges());

    // Each colour must be set on the label itself rather than inherited from a look-and-feel, and
    // must be fully transparent (ARGB 0). That covers the text and an editor's text, background
    // and highlight.
    for (const int id : { (int) Label::textColourId, (int) TextEditor::textColourId,
                          (int) TextEditor::backgroundColourId, (int) TextEditor::highlightColourId })
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (label.isColourSpecified (id));
        EXPECT_EQ (label.findColour (id).getARGB(), 0u);
    }

    // So it draws nothing of its own over the VU face.
    const auto shown = label.createComponentSnapshot (label.getLocalBounds());
    EXPECT_EQ (firstDifference (shown, blank (label.getWidth(), label.getHeight())), "");
}

//==============================================================================
namespace
{
// The panel's own painting as the user must see it: VU face, background of the skin over it, then
// the two lamps; the face and the power lamp sit at the given x (they follow the panel's middle).
struct Look
{
    const char* what;
    int width;
    bool silver;
    // A null pointer means the case expects this step to draw nothing at all.
    const Resource* face;
    const Resource* grLamp;
    const Resource* powerLamp;
    // At width 1241 these are 525 and 601: the integer half-width 620 minus 95 and minus 19. At
    // width 1243 the half is 621, giving 526 and 602; at width 1000 it is 500, giving 405 and 481.
    int faceX, powerLampX;
};

Image expectedPanelPaint (const Look& look)
{
    // The height is fixed at 222, because every paint case keeps that height.
    auto image = blank (look.width, 222);
    Graphics g (image);
    g.setImageResamplingQuality (Graphics::highResamplingQuality);

    if (look.face != nullptr)
        g.drawImage (look.face->image(), Rectangle<float> ((float) look.faceX, 23.0f, 190.0f, 105.0f));

    const auto background =
        look.silver ? LUMORA_RESOURCE (backgroundSilver_png) : LUMORA_RESOURCE (backgroundBlack_png);
    // The skin is drawn larger than the panel at -7, -9, 1255 by 240, so it overhangs every edge.
    // It is drawn after the face, so the face can be seen only where the skin is transparent.
    g.drawImage (background.image(), Rectangle<float> (-7.0f, -9.0f, 1255.0f, 240.0f));

    if (look.grLamp != nullptr)
        g.drawImage (look.grLamp->image(), Rectangle<float> (313.0f, 104.0f, 40.0f, 40.0f));

    if (look.powerLamp != nullptr)
        g.drawImage (look.powerLamp->image(), Rectangle<float> ((float) look.powerLampX, 166.0f, 40.0f, 40.0f));

    return image;
}

// Calls paint directly on a blank image, so only the panel's own drawing appears, without its
// children, unlike a component snapshot.
Image panelPaint (PluginUI_Lumora& panel)
{
    auto image = blank (panel.getWidth(), panel.getHeight());
    Graphics g (image);
    panel.paint (g);
    return image;
}

// Decodes a resource into a new Drawable, used by a paint case to replace one of the panel's
// drawables directly.
std::unique_ptr<Drawable> drawableOf (const Resource& r)
{
    return Drawable::createFromImageData (r.data, (size_t) r.size);
}

const Resource vuFaceOn = LUMORA_RESOURCE (vuFaceOn_png);
const Resource vuFaceOff = LUMORA_RESOURCE (vuFaceOff_png);
const Resource grLampOn = LUMORA_RESOURCE (grLampOn_png);
const Resource grLampOff = LUMORA_RESOURCE (grLampOff_png);
const Resource powerLampOn = LUMORA_RESOURCE (powerLampOn_png);
const Resource powerLampOff = LUMORA_RESOURCE (powerLampOff_png);

// Drawing through a drawable and through the image directly may round an edge differently.
constexpr int paintTolerance = 2;
} // namespace

TEST_F (FrontPanel, PaintsFaceUnderTheSkinThenTheLamps)
{
    struct Case
    {
        Look look;
        // Applied to a panel built fresh for that case, so changes never carry over from one case
        // to the next.
        std::function<void (PluginUI_Lumora&)> change;
    };

    const Case cases[] = {
        { { "as built: active, silver, lit gain-reduction lamp", 1241, true, &vuFaceOn, &grLampOn, &powerLampOn, 525,
            601 },
          [] (PluginUI_Lumora&) {} },
        { { "black skin", 1241, false, &vuFaceOn, &grLampOn, &powerLampOn, 525, 601 },
          [] (PluginUI_Lumora& p) { p.silverSkin = false; } },
        { { "bypassed", 1241, true, &vuFaceOff, &grLampOn, &powerLampOff, 525, 601 },
          [] (PluginUI_Lumora& p) { p.toggleOn (false); } },
        { { "dark gain-reduction lamp set by the meter timer", 1241, false, &vuFaceOn, &grLampOff, &powerLampOn, 525,
            601 },
          [] (PluginUI_Lumora& p)
          {
              p.silverSkin = false;
              // Only the lamp drawable is swapped, with no repaint, because paint is called
              // directly afterwards.
              p.gainReductionLamp = drawableOf (grLampOff);
          } },
        { { "empty drawables skip only their own step", 1241, true, nullptr, nullptr, nullptr, 525, 601 },
          [] (PluginUI_Lumora& p)
          {
              // With all three drawables gone, only the skin should remain. This shows each
              // missing drawable skips its own step without stopping the rest of the paint.
              p.vuMeterFace.reset();
              p.gainReductionLamp.reset();
              p.powerLamp.reset();
          } },
        { { "odd width: the half is truncated", 1243, true, &vuFaceOn, &grLampOn, &powerLampOn, 526, 602 },
          [] (PluginUI_Lumora& p) { p.setSize (1243, 222); } },
        { { "narrower panel moves face and power lamp only", 1000, true, &vuFaceOn, &grLampOn, &powerLampOn, 405, 481 },
          [] (PluginUI_Lumora& p) { p.setSize (1000, 222); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.look.what);
        PluginUI_Lumora panel;
        c.change (panel);
        // The paint tolerance covers edge pixels rounded differently when drawn through a Drawable
        // and through drawImage.
        EXPECT_EQ (firstDifference (panelPaint (panel), expectedPanelPaint (c.look), paintTolerance), "");
    }

    // The table can tell the skins and the looks apart at all.
    EXPECT_NE (firstDifference (expectedPanelPaint (cases[0].look), expectedPanelPaint (cases[1].look), paintTolerance),
               "");
    // Active against bypassed must differ, or the face and power-lamp images would go untested.
    EXPECT_NE (firstDifference (expectedPanelPaint (cases[0].look), expectedPanelPaint (cases[2].look), paintTolerance),
               "");
    // The lit and dark gain-reduction lamps on the black skin must differ, so the lamp case really
    // tests the lamp.
    EXPECT_NE (firstDifference (expectedPanelPaint (cases[1].look), expectedPanelPaint (cases[3].look), paintTolerance),
               "");
}

TEST_F (FrontPanel, SkinChangesThePanelButNotTheControls)
{
    PluginUI_Lumora panel;

    // A component snapshot includes the children, so the controls are part of both images
    // compared.
    const auto silver = panel.createComponentSnapshot (panel.getLocalBounds());
    // Only the flag is changed. The next snapshot paints afresh, so it already shows the new skin.
    panel.silverSkin = false;
    const auto black = panel.createComponentSnapshot (panel.getLocalBounds());

    struct Case
    {
        const char* what;
        Point<int> point;
        bool differs;
    };

    // Points on bare panel must change with the skin. Points on knob caps and on both lamps must
    // not, because those are drawn over the skin. The power lamp at 601, 166 and the
    // gain-reduction lamp at 313, 104 are both 40 by 40, so both sample points fall inside them.
    const Case cases[] = {
        { "bare panel, top left", { 20, 20 }, true },  { "bare panel between the knobs", { 560, 180 }, true },
        { "input gain knob cap", { 134, 66 }, false }, { "attack knob cap", { 134, 181 }, false },
        { "power lamp", { 621, 186 }, false },         { "gain-reduction lamp", { 333, 124 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto s = silver.getPixelAt (c.point.x, c.point.y);
        const auto b = black.getPixelAt (c.point.x, c.point.y);
        // On failure the message shows both pixel colours, to tell which way the skin changed.
        EXPECT_EQ (s.getARGB() != b.getARGB(), c.differs)
            << s.toDisplayString (true) << " vs " << b.toDisplayString (true);
    }
}

TEST_F (FrontPanel, ToggleOnSwitchesTheLookWithoutTellingTheSwitchListeners)
{
    PluginUI_Lumora panel;
    ButtonSpy spy;
    panel.powerSwitch->addListener (&spy);

    // Both looks use the silver skin at the built width; they differ only in the face and the
    // power lamp.
    const Look active { "active", 1241, true, &vuFaceOn, &grLampOn, &powerLampOn, 525, 601 };
    const Look bypassed { "bypassed", 1241, true, &vuFaceOff, &grLampOn, &powerLampOff, 525, 601 };

    // Repeating a value leaves the same look.
    for (const bool on : { false, false, true, true, false, true })
    {
        SCOPED_TRACE (on ? "on" : "off");
        // Each call is followed by a direct paint, with no message loop run, so any change it
        // makes must be visible at once.
        panel.toggleOn (on);

        // The VU needle is shown only while on, so a bypassed panel shows the off face without a
        // needle.
        EXPECT_EQ (panel.vuMeterKnob->isVisible(), on);
        EXPECT_EQ (panel.powerSwitch->getToggleState(), on);
        EXPECT_EQ (firstDifference (panelPaint (panel), expectedPanelPaint (on ? active : bypassed), paintTolerance),
                   "");
    }

    // Across all six calls the switch state changed with no listener being told, neither by a
    // click nor by a state change.
    EXPECT_EQ (spy.clicks, 0);
    EXPECT_EQ (spy.stateChanges, 0);
    panel.powerSwitch->removeListener (&spy);
}

TEST_F (FrontPanel, MakesItsOwnLookTheDefaultAndLeavesThePlainChildrenToTheDefault)
{
    // As the master component does before it builds the panel.
    LookAndFeel_TirEuro masterLook;
    // Set before the panel is built, so the checks can tell whether the panel replaced this
    // default or kept it.
    LookAndFeel::setDefaultLookAndFeel (&masterLook);

    {
        PluginUI_Lumora panel;
        // Building the panel has replaced the global default with a look-and-feel object of the
        // panel's own.
        auto* panelLook = &LookAndFeel::getDefaultLookAndFeel();

        EXPECT_NE (panelLook, &masterLook);
        EXPECT_NE (dynamic_cast<LookAndFeel_TirEuro*> (panelLook), nullptr);
        // It is a TirEuro look but not the film-strip kind the sliders use, so it does not act as
        // a slider look.
        EXPECT_EQ (dynamic_cast<LookAndFeel_TirFilmstripSlider*> (panelLook), nullptr);

        // The panel, the label and the switches have no look of their own: they follow whatever
        // default is in force, as they do once the preset bar sets its own.
        LookAndFeel_TirEuro presetBarLook;

        for (auto* defaultLook : { panelLook, static_cast<LookAndFeel*> (&presetBarLook) })
        {
            // Each candidate is made the default in turn. The panel, the label and the switches
            // must follow it, while the sliders must not.
            LookAndFeel::setDefaultLookAndFeel (defaultLook);

            EXPECT_EQ (&panel.getLookAndFeel(), defaultLook);
            EXPECT_EQ (&panel.vuMeterOverlayLabel->getLookAndFeel(), defaultLook);

            for (auto* child : panel.getChildren())
            {
                if (dynamic_cast<ImageButton*> (child) != nullptr)
                {
                    EXPECT_EQ (&child->getLookAndFeel(), defaultLook) << child->getName();
                }
                else if (dynamic_cast<Slider*> (child) != nullptr)
                {
                    // Sliders keep their per-slider film-strip looks whatever default is in force.
                    EXPECT_NE (&child->getLookAndFeel(), defaultLook) << child->getName();
                }
            }
        }

        // Destroyed while its look is still the default, the panel leaves no dangling default.
        LookAndFeel::setDefaultLookAndFeel (panelLook);
    }

    // Once the panel is gone, the default is neither the master look nor any TirEuro object, but
    // JUCE's own V4 fallback.
    auto& fallback = LookAndFeel::getDefaultLookAndFeel();
    EXPECT_NE (&fallback, &masterLook);
    EXPECT_EQ (dynamic_cast<LookAndFeel_TirEuro*> (&fallback), nullptr);
    EXPECT_NE (dynamic_cast<LookAndFeel_V4*> (&fallback), nullptr);
}
