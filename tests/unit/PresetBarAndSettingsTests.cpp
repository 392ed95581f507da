/*
 * Exercises two editor components with no processor behind them: the preset bar PluginUIHeadbar
 * and the settings panel GeekTweaks. Each has a fixture that builds the component visible, clears
 * the typeface cache around it and resets the framework's default LookAndFeel afterwards. The
 * reset is needed because the bar installs its own look as the default, and the panel is built
 * under a LookAndFeel_TirEuro default. Subclasses log what the components' own callbacks receive,
 * and tables from names to members drive checks of creation order, texts, colours, layout and
 * painted pixels. The translation tests install mappings that wrap each text in angle brackets.
 */
#include "ui/GeekTweaks.h"
#include "ui/PluginUIHeadbar.h"

#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <vector>

#include "tests/common/ImageTestHelpers.h"

using namespace juce;

namespace
{
// Gives gtest a std::string to compare and print against string literals.
std::string str (const String& s) { return s.toStdString(); }

// Lets the framework deliver what triggerClick posted.
void runMessages() { MessageManager::getInstance()->runDispatchLoopUntil (20); }

// Renders the component and its children into an image the size of its local bounds.
Image snapshot (Component& component) { return component.createComponentSnapshot (component.getLocalBounds()); }

// The most covered pixel of a drawing on a transparent background, unpremultiplied: the colour
// the shape was drawn in, and how opaque it was drawn.
Colour strongestPixel (const Image& image)
{
    // The strict comparison keeps the first pixel in row order when several share the top alpha.
    // An image that is fully transparent gives back transparent black.
    Colour best = Colours::transparentBlack;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                best = image.getPixelAt (x, y);

    return best;
}

// Compares alpha, red, green and blue one by one, each within tolerance steps of 0..255. For
// example, 115 against 113 passes only from a tolerance of 2.
bool nearColour (Colour a, Colour b, int tolerance)
{
    const auto close = [tolerance] (uint8 p, uint8 q) { return std::abs ((int) p - (int) q) <= tolerance; };
    return close (a.getAlpha(), b.getAlpha()) && close (a.getRed(), b.getRed()) && close (a.getGreen(), b.getGreen())
           && close (a.getBlue(), b.getBlue());
}

// The alpha of each pixel in row order. Two masks are equal only when the images have the same
// size and the same coverage at every pixel, whatever the colours.
std::vector<uint8> alphaMask (const Image& image)
{
    std::vector<uint8> mask;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            mask.push_back (image.getPixelAt (x, y).getAlpha());

    return mask;
}

// Installs translations for the given texts (each becomes "<text>") for one scope.
struct ScopedTranslations
{
    // Writes a translation file in the framework's text format with one line per text, "text" =
    // "<text>", so that A comes back as <A>.
    explicit ScopedTranslations (const StringArray& texts)
    {
        String file ("language: Test\n");

        for (const auto& text : texts)
            file << "\"" << text << "\" = \"<" << text << ">\"\n";

        // setCurrentMappings takes ownership of the new object. The destructor clears it, so texts
        // return to their originals when the scope ends.
        LocalisedStrings::setCurrentMappings (new LocalisedStrings (file, false));
    }

    ~ScopedTranslations() { LocalisedStrings::setCurrentMappings (nullptr); }
};

// The form a translated text takes, for comparison.
String marked (const String& text) { return "<" + text + ">"; }

//==============================================================================
// The preset bar's buttons by member name, in the order they are created and stacked.
std::vector<std::pair<String, Button*>> buttonsOf (PluginUIHeadbar& bar)
{
    // The names match the buttons' component names; buttonNamed searches this list.
    return {
        { "bypass", bar.bypass.get() },
        { "settings", bar.settings.get() },
        { "theme", bar.theme.get() },
        { "presetPrevious", bar.presetPrevious.get() },
        { "presetNext", bar.presetNext.get() },
        { "presetCopy", bar.presetCopy.get() },
        { "presetA", bar.presetA.get() },
        { "presetB", bar.presetB.get() },
        { "tirvelK", bar.tirvelK.get() },
        { "presetSelect", bar.presetSelect.get() },
        { "presetUpDownIcon", bar.presetUpDownIcon.get() },
    };
}

// Linear search of buttonsOf. An unknown name records a non-fatal failure and returns nullptr.
Button* buttonNamed (PluginUIHeadbar& bar, const String& name)
{
    for (const auto& [memberName, button] : buttonsOf (bar))
        if (memberName == name)
            return button;

    ADD_FAILURE() << "no member " << name;
    return nullptr;
}

// Records every click the bar's own callback receives, with the compare pair's state at the time.
struct ListeningBar : public PluginUIHeadbar
{
    // Runs the bar's own handler first, then logs the name and the compare state. For example,
    // presetB clicked while only B is on logs "presetB -B".
    void buttonClicked (Button* button) override
    {
        PluginUIHeadbar::buttonClicked (button);
        clicks.push_back (str (button->getName()) + (presetA->getToggleState() ? " A" : " -")
                          + (presetB->getToggleState() ? "B" : "-"));
    }

    std::vector<std::string> clicks;
};

class PresetBar : public ::testing::Test
{
protected:
    // The typeface cache is cleared here and in TearDown, so each test resolves its fonts afresh.
    void SetUp() override
    {
        Typeface::clearTypefaceCache();
        bar = std::make_unique<ListeningBar>();
        // As its owner shows it.
        bar->setVisible (true);
    }

    // The bar is destroyed first, then the default look goes back to the framework's own, because
    // building the bar made its look the default.
    void TearDown() override
    {
        bar = nullptr;
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }

    std::unique_ptr<ListeningBar> bar;
};
} // namespace

//==============================================================================
TEST_F (PresetBar, IsNativeSizeAndPaintsItsWholeAreaDarkGrey)
{
    // 1241 x 32 is the bar's native size.
    EXPECT_EQ (bar->getBounds(), Rectangle<int> (0, 0, 1241, 32));

    // A cleared ARGB image, so any pixel that paint misses stays transparent and fails the
    // 0xff141414 check.
    Image image (Image::ARGB, 1241, 32, true);
    {
        Graphics g (image);
        bar->paint (g);
    }

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff141414u) << x << ", " << y;
}

TEST_F (PresetBar, ButtonsAreBuiltInOrderWithTheirNamesTextsAndBehaviour)
{
    enum Kind
    {
        icon,
        text,
        image
    };

    struct Row
    {
        const char* name;
        Kind kind;
        const char* text;
        const char* tooltip;
        bool toggles;
        int radioGroup;
        // Only the compare pair joins edges: A on its right side and B on its left.
        int connected;
    };

    // Creation order, which is also the stacking order.
    const Row rows[] = {
        { "bypass", icon, "new button", "", true, 0, 0 },
        { "settings", icon, "new button", "", false, 0, 0 },
        { "theme", icon, "new button", "", true, 0, 0 },
        { "presetPrevious", icon, "new button", "", false, 0, 0 },
        { "presetNext", icon, "new button", "", false, 0, 0 },
        { "presetCopy", icon, "", "", false, 0, 0 },
        { "presetA", text, "A", "Compare A", true, 1, Button::ConnectedOnRight },
        { "presetB", text, "B", "Compare B", true, 1, Button::ConnectedOnLeft },
        { "tirvelK", image, "", "", false, 0, 0 },
        { "presetSelect", text, "", "", false, 0, 0 },
        { "presetUpDownIcon", icon, "new button", "", false, 0, 0 },
    };

    // Every child of the bar is one of the listed buttons.
    ASSERT_EQ (bar->getNumChildComponents(), (int) std::size (rows));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.name);
        auto* button = buttonNamed (*bar, row.name);
        ASSERT_NE (button, nullptr);

        // Child index equals creation order, so later buttons draw above earlier ones.
        EXPECT_EQ (bar->getChildComponent ((int) i), button);
        EXPECT_EQ (button->getName(), row.name);
        EXPECT_TRUE (button->isVisible());
        EXPECT_TRUE (button->isEnabled());
        EXPECT_EQ (button->getButtonText(), row.text);
        EXPECT_EQ (button->getTooltip(), row.tooltip);
        EXPECT_EQ (button->getClickingTogglesState(), row.toggles);
        EXPECT_EQ (button->getRadioGroupId(), row.radioGroup);
        EXPECT_EQ (button->getConnectedEdgeFlags(), row.connected);
        // Every button starts off, the compare pair included.
        EXPECT_FALSE (button->getToggleState());

        switch (row.kind)
        {
            case icon:
            {
                // Icon buttons must be DrawableButtons that fit their image to their bounds.
                auto* drawable = dynamic_cast<DrawableButton*> (button);
                ASSERT_NE (drawable, nullptr);
                EXPECT_EQ (drawable->getStyle(), DrawableButton::ImageFitted);
                break;
            }
            case text:
                EXPECT_NE (dynamic_cast<TextButton*> (button), nullptr);
                break;
            case image:
                EXPECT_NE (dynamic_cast<ImageButton*> (button), nullptr);
                break;
        }
    }
}

TEST_F (PresetBar, EveryButtonReportsItsClicksToTheBarWhoseCallbackChangesNothing)
{
    for (const auto& [name, button] : buttonsOf (*bar))
    {
        SCOPED_TRACE (str (name));
        // Cleared for each button, so only this click's records are looked at.
        bar->clicks.clear();
        const auto boundsBefore = button->getBounds();
        // triggerClick posts the click, and runMessages delivers it to the bar.
        button->triggerClick();
        runMessages();

        // A compare button may first report its partner going off (see the radio-group test).
        ASSERT_FALSE (bar->clicks.empty());
        // Only the name prefix is compared, since each record ends with the compare state.
        EXPECT_EQ (bar->clicks.back().substr (0, (size_t) name.length()), str (name));
        // The bar's handler must leave the clicked button's bounds and the bar's visibility
        // unchanged.
        EXPECT_EQ (button->getBounds(), boundsBefore);
        EXPECT_TRUE (bar->isVisible());
    }
}

TEST_F (PresetBar, ComparePairIsARadioGroupWhoseChangesArriveAsClicksInOrder)
{
    struct Step
    {
        const char* click;
        std::vector<std::string> heard; // "<button> <A state><B state>" at each click
    };

    // Both start off; the editor lights one of them without notification when it opens.
    const Step steps[] = {
        { "presetA", { "presetA A-" } },
        { "presetB", { "presetA --", "presetB -B" } }, // the other goes off first, then this one on
        { "presetB", { "presetB -B" } }, // already on: no change, still a click
        { "presetA", { "presetB --", "presetA A-" } },
    };

    // Each step clears the log, clicks, and compares the whole ordered list. This checks both the
    // partner going off and the clicked button coming on, each with the pair's state at that
    // moment.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.click);
        bar->clicks.clear();
        buttonNamed (*bar, step.click)->triggerClick();
        runMessages();
        EXPECT_EQ (bar->clicks, step.heard);
    }
}

TEST_F (PresetBar, BypassAndThemeToggleOnClickWhileTheOtherIconsStayMomentary)
{
    const std::pair<const char*, std::vector<bool>> cases[] = {
        { "bypass", { true, false, true } },       { "theme", { true, false, true } },
        { "settings", { false, false, false } },   { "presetCopy", { false, false, false } },
        { "presetNext", { false, false, false } },
    };

    for (const auto& [name, statesAfterEachClick] : cases)
    {
        SCOPED_TRACE (name);
        auto* button = buttonNamed (*bar, name);

        // Three clicks give on, off, on for a button that toggles, and off every time for a
        // momentary one.
        for (const bool expected : statesAfterEachClick)
        {
            button->triggerClick();
            runMessages();
            EXPECT_EQ (button->getToggleState(), expected);
        }
    }
}

TEST_F (PresetBar, LaysOutLeftGroupFromTheLeftAndIconsFromTheRightAroundHalfTheHeight)
{
    struct Row
    {
        const char* name;
        bool fromRight; // x counts back from the bar's width
        int x, dy, width, height; // dy: offset from half the height
        int nativeX, nativeY; // golden position at 1241 x 32
    };

    const Row rows[] = {
        { "tirvelK", false, 7, -10, 26, 20, 7, 6 },
        { "presetSelect", false, 53, -10, 222, 20, 53, 6 },
        { "presetUpDownIcon", false, 257, -8, 15, 16, 257, 8 },
        { "presetPrevious", false, 280, -9, 12, 19, 280, 7 },
        { "presetNext", false, 297, -9, 12, 19, 297, 7 },
        { "presetA", false, 310, -11, 22, 22, 310, 5 },
        { "presetB", false, 337, -11, 22, 22, 337, 5 },
        { "presetCopy", false, 369, -9, 18, 18, 369, 7 },
        { "theme", true, 84, -9, 23, 18, 1157, 7 },
        { "settings", true, 56, -12, 23, 25, 1185, 4 },
        { "bypass", true, 28, -11, 23, 23, 1213, 5 },
    };

    // At the default size each button must sit at its golden position. For example, theme is at
    // 1241 - 84 = 1157 and y = 32 / 2 - 9 = 7.
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (buttonNamed (*bar, row.name)->getBounds(),
                   Rectangle<int> (row.nativeX, row.nativeY, row.width, row.height));
    }

    // Other widths and heights; an odd height drops its half pixel (33 gives half 16).
    const std::pair<int, int> sizes[] = { { 1241, 32 }, { 1000, 33 }, { 1600, 20 }, { 800, 45 } };

    for (const auto& [width, height] : sizes)
    {
        SCOPED_TRACE (std::to_string (width) + " x " + std::to_string (height));
        bar->setSize (width, height);
        // At 1600 x 20 half is 10, so presetA sits at 10 - 11 = -1, reaching one pixel above the
        // bar.
        const int half = height / 2;

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            // Right-hand icons keep a fixed distance from the right edge, e.g. bypass at 1000 - 28
            // = 972 when the width is 1000. The left group keeps its x whatever the width.
            const int x = row.fromRight ? width - row.x : row.x;
            EXPECT_EQ (buttonNamed (*bar, row.name)->getBounds(),
                       Rectangle<int> (x, half + row.dy, row.width, row.height));
        }
    }
}

TEST_F (PresetBar, InstallsItsOwnDefaultLookAndGivesTheTextButtonsThePresetBarLook)
{
    // Building the bar makes its euroLookAndFeel the framework's default.
    EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &bar->euroLookAndFeel);

    for (const auto& [name, button] : buttonsOf (*bar))
    {
        SCOPED_TRACE (str (name));
        // Only the three text buttons get the preset-browser look; every other button carries the
        // bar's euro look.
        const bool presetLook = name == "presetSelect" || name == "presetA" || name == "presetB";
        EXPECT_EQ (&button->getLookAndFeel(), presetLook ? static_cast<LookAndFeel*> (&bar->presetBrowserLookAndFeel)
                                                         : static_cast<LookAndFeel*> (&bar->euroLookAndFeel));
    }

    // The texts of the preset-bar look carry no face of their own and so draw in the UI face.
    const auto uiFace = bar->euroLookAndFeel.getTypefaceForFont (Font());
    // The preset look's font at height 20 must use the very typeface object that the euro look
    // resolves for a default Font, compared by pointer.
    EXPECT_EQ (bar->presetBrowserLookAndFeel.getTextButtonFont (*bar->presetSelect, 20).getTypefacePtr().get(),
               uiFace.get());
}

TEST (PresetBarLifetime, DestroyingTheBarLeavesTheFrameworksOwnDefaultLook)
{
    {
        PluginUIHeadbar bar;
        ASSERT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &bar.euroLookAndFeel);
    }

    auto& fallback = LookAndFeel::getDefaultLookAndFeel();
    // Once the bar is gone, the default must be the framework's LookAndFeel_V4 rather than a
    // LookAndFeel_TirEuro.
    EXPECT_EQ (dynamic_cast<LookAndFeel_TirEuro*> (&fallback), nullptr);
    EXPECT_NE (dynamic_cast<LookAndFeel_V4*> (&fallback), nullptr);

    // Something drawn with the default afterwards is still drawn.
    TextButton button ("after");
    button.setSize (40, 20);
    EXPECT_TRUE (snapshot (button).isValid());

    // The last bar built is the default; closing it while an older one lives falls back too.
    auto older = std::make_unique<PluginUIHeadbar>();
    {
        PluginUIHeadbar newer;
        EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &newer.euroLookAndFeel);
    }
    // Destroying the newer bar does not hand the default back to the older one.
    EXPECT_NE (&LookAndFeel::getDefaultLookAndFeel(), &older->euroLookAndFeel);
    // This test has no fixture, so the older bar is destroyed and the cache cleared here.
    older = nullptr;
    Typeface::clearTypefaceCache();
}

TEST_F (PresetBar, SetsTheComparePairAndPresetNameColours)
{
    struct Row
    {
        const char* name;
        int id;
        uint32 argb;
        bool setOnButton; // otherwise it comes from the button's look
    };

    const Row rows[] = {
        { "presetA", TextButton::buttonColourId, 0x00000000, true },
        { "presetA", TextButton::buttonOnColourId, 0x00000000, true },
        { "presetA", TextButton::textColourOffId, 0xff595959, true },
        { "presetA", TextButton::textColourOnId, 0xffffffff, false },
        { "presetB", TextButton::buttonColourId, 0x00000000, true },
        { "presetB", TextButton::buttonOnColourId, 0x00000000, true },
        { "presetB", TextButton::textColourOffId, 0xff595959, true },
        { "presetB", TextButton::textColourOnId, 0xffffffff, false },
        { "presetSelect", TextButton::buttonColourId, 0xff333336, true },
        { "presetSelect", TextButton::textColourOffId, 0xffffffff, false },
        { "presetSelect", TextButton::textColourOnId, 0xffffffff, false },
        { "bypass", DrawableButton::backgroundColourId, 0x00000000, false },
        { "theme", DrawableButton::backgroundOnColourId, 0x00000000, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.name) + " " + str (String::toHexString (row.id)));
        auto* button = buttonNamed (*bar, row.name);
        // isColourSpecified separates a colour set on the button itself from one that findColour
        // gets from the button's look. findColour must give the expected ARGB in both cases.
        EXPECT_EQ (button->isColourSpecified (row.id), row.setOnButton);
        EXPECT_EQ (button->findColour (row.id).getARGB(), row.argb);
    }
}

TEST_F (PresetBar, TextButtonsShowTheirStateColours)
{
    struct Case
    {
        const char* what;
        const char* name;
        const char* text; // written into the button first when set
        bool on;
        Button::ButtonState state;
        Point<int> probe; // a background pixel clear of the text
        uint32 background;
        uint32 textColour;
    };

    const Case cases[] = {
        { "A off: nothing behind dimmed text",
          "presetA",
          nullptr,
          false,
          Button::buttonNormal,
          { 1, 1 },
          0x00000000,
          0xff595959 },
        { "A on: white text", "presetA", nullptr, true, Button::buttonNormal, { 1, 1 }, 0x00000000, 0xffffffff },
        { "B hovered: faint white highlight",
          "presetB",
          nullptr,
          false,
          Button::buttonOver,
          { 1, 1 },
          0x0dffffff,
          0xff595959 },
        { "B pressed: stronger highlight",
          "presetB",
          nullptr,
          false,
          Button::buttonDown,
          { 1, 1 },
          0x33ffffff,
          0xff595959 },
        { "preset name on its grey field",
          "presetSelect",
          "Warm Vocal",
          false,
          Button::buttonNormal,
          { 2, 2 },
          0xff333336,
          0xffffffff },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto* button = buttonNamed (*bar, c.name);

        if (c.text != nullptr)
            button->setButtonText (c.text);

        // State is set, snapshotted, then put back to normal and off, because later cases use the
        // same buttons.
        button->setToggleState (c.on, dontSendNotification);
        button->setState (c.state);
        const auto image = snapshot (*button);
        button->setState (Button::buttonNormal);
        button->setToggleState (false, dontSendNotification);

        EXPECT_TRUE (nearColour (image.getPixelAt (c.probe.x, c.probe.y), Colour (c.background), 1))
            << str (image.getPixelAt (c.probe.x, c.probe.y).toDisplayString (true));

        // The text: on a clear background its strongest pixel holds the text colour; on the grey
        // field the brightest pixel does.
        Colour textPixel = strongestPixel (image);

        // The hover and press highlights have 0x0d and 0x33 alpha, so they are neither opaque nor
        // fully transparent. For them neither branch runs, and only the background probe is
        // checked.
        if (Colour (c.background).isOpaque())
        {
            // Starting from the background means only a pixel brighter than the grey field can
            // count as text.
            textPixel = Colour (c.background);

            for (int y = 0; y < image.getHeight(); ++y)
                for (int x = 0; x < image.getWidth(); ++x)
                    if (image.getPixelAt (x, y).getBrightness() > textPixel.getBrightness())
                        textPixel = image.getPixelAt (x, y);

            EXPECT_GT (textPixel.getBrightness(), 0.85f);
            EXPECT_NEAR (textPixel.getSaturation(), 0.0f, 0.05f);
        }
        else if (Colour (c.background).isTransparent())
        {
            // Alpha is forced to 0xff because antialiased text pixels carry only partial coverage;
            // the colour channels must still match within 2.
            EXPECT_TRUE (nearColour (textPixel.withAlpha ((uint8) 0xff), Colour (c.textColour), 2))
                << str (textPixel.toDisplayString (true));
            EXPECT_GT (textPixel.getAlpha(), 128);
        }
    }
}

TEST_F (PresetBar, IconsAreWhiteAndTheirStateCopiesRecolouredShapeForShape)
{
    const Colour white (0xffffffffu), grey (0xff585858u), red (0xffff0000u), darkRed (0xff8b0000u);
    // Without a disabled image the framework shows the normal one at 0.4 opacity.
    const Colour faintWhite = white.withAlpha (0.4f);

    // What each button shows, in the order normal, over, down, disabled, then the same while on.
    // Empty slots show the framework's fallback: a missing "on" image the off one, a missing down
    // image the over one, a missing over image the normal one.
    struct Row
    {
        const char* name;
        Colour shown[8];
    };

    const Row rows[] = {
        { "bypass", { grey, red, darkRed, white, white, red, darkRed, white } },
        { "theme", { white, red, darkRed, grey, grey, red, darkRed, grey } },
        { "settings", { white, red, darkRed, faintWhite, white, red, red, faintWhite } },
        { "presetPrevious", { white, red, darkRed, faintWhite, white, red, red, faintWhite } },
        { "presetNext", { white, red, darkRed, faintWhite, white, red, red, faintWhite } },
        { "presetCopy", { white, red, darkRed, faintWhite, white, red, red, faintWhite } },
        { "presetUpDownIcon", { white, white, white, faintWhite, white, white, white, faintWhite } },
    };

    const Button::ButtonState states[] = { Button::buttonNormal, Button::buttonOver, Button::buttonDown };
    const char* slotNames[] = {
        "normal", "over", "down", "disabled", "normal on", "over on", "down on", "disabled on"
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* button = buttonNamed (*bar, row.name);
        std::vector<uint8> shape;

        for (int slot = 0; slot < 8; ++slot)
        {
            SCOPED_TRACE (slotNames[slot]);
            // Slots 0 to 3 are off and 4 to 7 on. Slots 3 and 7 are disabled and drawn in the
            // normal state; slot 6, for example, is down while on.
            const bool on = slot >= 4;
            const bool disabled = slot % 4 == 3;

            button->setToggleState (on, dontSendNotification);
            button->setEnabled (! disabled);
            button->setState (disabled ? Button::buttonNormal : states[slot % 4]);
            const auto image = snapshot (*button);
            // Everything is put back, so the next slot starts normal, enabled and off.
            button->setState (Button::buttonNormal);
            button->setEnabled (true);
            button->setToggleState (false, dontSendNotification);

            const auto drawn = strongestPixel (image);
            EXPECT_TRUE (nearColour (drawn, row.shown[slot], 2))
                << str (drawn.toDisplayString (true)) << " vs " << str (row.shown[slot].toDisplayString (true));

            // Every copy covers exactly the pixels of the white icon.
            if (! disabled)
            {
                // The first enabled slot's mask is the reference. Disabled slots are left out
                // because their 0.4 opacity changes every alpha.
                if (shape.empty())
                    shape = alphaMask (image);
                else
                    EXPECT_EQ (alphaMask (image), shape);
            }
        }
    }
}

TEST_F (PresetBar, LogoLooksTheSameInEveryStateAndTakesClicksEverywhere)
{
    auto& logo = *bar->tirvelK;
    const auto builtIn = ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
    ASSERT_TRUE (builtIn.isValid());
    // The same pixel data pointer means the logo shows the image the cache already holds for
    // logo_png.
    EXPECT_EQ (logo.getNormalImage().getPixelData(), builtIn.getPixelData());
    // Not resized to the image.
    EXPECT_EQ (logo.getBounds(), Rectangle<int> (7, 6, 26, 20));

    const auto atRest = snapshot (logo);
    // Something must be drawn at rest, or the equality checks below would pass on empty images.
    EXPECT_GT (strongestPixel (atRest).getAlpha(), 0);

    for (const auto state : { Button::buttonOver, Button::buttonDown })
    {
        SCOPED_TRACE ((int) state);
        logo.setState (state);
        // Coverage is compared first, then the ARGB of every pixel, both against the resting
        // snapshot.
        EXPECT_EQ (alphaMask (snapshot (logo)), alphaMask (atRest));
        const auto a = snapshot (logo);

        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                ASSERT_EQ (a.getPixelAt (x, y).getARGB(), atRest.getPixelAt (x, y).getARGB()) << x << ", " << y;
    }

    logo.setState (Button::buttonNormal);

    // Hit-test threshold 0: transparent parts of the image still count.
    for (const auto& p : { Point<int> (0, 0), Point<int> (25, 19), Point<int> (13, 10) })
        EXPECT_TRUE (static_cast<Component&> (logo).hitTest (p.x, p.y)) << p.toString();
}

TEST_F (PresetBar, ClicksOnTheUpDownArrowsReachThePresetNameBeneath)
{
    const auto icon = bar->presetUpDownIcon->getBounds();
    // The arrows lie wholly inside the preset name button.
    EXPECT_TRUE (bar->presetSelect->getBounds().contains (icon));

    bool interceptsSelf = true, interceptsChildren = true;
    // Both flags start true, so the checks below fail unless the call clears them.
    bar->presetUpDownIcon->getInterceptsMouseClicks (interceptsSelf, interceptsChildren);
    EXPECT_FALSE (interceptsSelf);
    EXPECT_FALSE (interceptsChildren);

    // The component the framework would hand a click at each point of the icon.
    for (int y = icon.getY(); y < icon.getBottom(); ++y)
        for (int x = icon.getX(); x < icon.getRight(); ++x)
            ASSERT_EQ (bar->getComponentAt (x, y), bar->presetSelect.get()) << x << ", " << y;

    // The icon still draws over the name.
    EXPECT_GT (strongestPixel (snapshot (*bar->presetUpDownIcon)).getAlpha(), 0);
    // A higher child index than presetSelect, so the icon draws later and on top.
    EXPECT_GT (bar->getIndexOfChildComponent (bar->presetUpDownIcon.get()),
               bar->getIndexOfChildComponent (bar->presetSelect.get()));
}

TEST (PresetBarTexts, TextsAndTooltipsAreTranslatedButNamesAreNot)
{
    // Only these five texts get mappings. The rows expect names to stay as given while texts and
    // tooltips come back marked.
    const ScopedTranslations translations ({ "new button", "A", "B", "Compare A", "Compare B" });
    {
        PluginUIHeadbar bar;

        struct Row
        {
            Button* button;
            const char* name;
            String text, tooltip;
        };

        // presetCopy has no text or tooltip, so there is nothing to translate and both stay empty.
        const Row rows[] = {
            { bar.bypass.get(), "bypass", marked ("new button"), {} },
            { bar.presetNext.get(), "presetNext", marked ("new button"), {} },
            { bar.presetUpDownIcon.get(), "presetUpDownIcon", marked ("new button"), {} },
            { bar.presetA.get(), "presetA", marked ("A"), marked ("Compare A") },
            { bar.presetB.get(), "presetB", marked ("B"), marked ("Compare B") },
            { bar.presetCopy.get(), "presetCopy", {}, {} },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.name);
            EXPECT_EQ (row.button->getName(), row.name);
            EXPECT_EQ (row.button->getButtonText(), row.text);
            EXPECT_EQ (row.button->getTooltip(), row.tooltip);
        }
    }
    // No fixture here, so the default look is reset by hand once the bar's scope has ended.
    LookAndFeel::setDefaultLookAndFeel (nullptr);
}

//==============================================================================
namespace
{
// Records the panel's own callbacks, which must leave everything as it was.
struct ListeningPanel : public GeekTweaks
{
    // Each callback runs the panel's own handler first, then logs the control's name.
    void buttonClicked (Button* button) override
    {
        GeekTweaks::buttonClicked (button);
        heard.push_back (str (button->getName()));
    }

    void comboBoxChanged (ComboBox* box) override
    {
        GeekTweaks::comboBoxChanged (box);
        heard.push_back (str (box->getName()));
    }

    std::vector<std::string> heard;
};

// The panel's children by member name, in member order.
std::vector<std::pair<String, Component*>> childrenOf (GeekTweaks& panel)
{
    // Member order, which is also the child order checked below.
    return {
        { "OversamplingSettings", panel.OversamplingSettings.get() },
        { "crushLabel", panel.crushLabel.get() },
        { "osOnlineLabel", panel.osOnlineLabel.get() },
        { "SaveSettings", panel.SaveSettings.get() },
        { "oversamplingOnline", panel.oversamplingOnline.get() },
        { "osOfflineLabel", panel.osOfflineLabel.get() },
        { "oversamplingOffline", panel.oversamplingOffline.get() },
        { "UISettings", panel.UISettings.get() },
        { "showTooltips", panel.showTooltips.get() },
        { "latency", panel.latency.get() },
    };
}

// The same lookup as buttonNamed, over the panel's children; an unknown name fails and returns
// nullptr.
Component* childNamed (GeekTweaks& panel, const String& name)
{
    for (const auto& [memberName, child] : childrenOf (panel))
        if (memberName == name)
            return child;

    ADD_FAILURE() << "no member " << name;
    return nullptr;
}

// Everything a user could see of one child.
std::string describe (Component& c)
{
    // Covers name, bounds, visibility, enabled state and tooltip for every child, then adds the
    // text, toggle state or combo selection for each kind that applies.
    String s;
    s << c.getName() << " " << c.getBounds().toString() << (c.isVisible() ? " visible" : " hidden")
      << (c.isEnabled() ? " enabled" : " disabled") << " tip '";

    if (auto* client = dynamic_cast<SettableTooltipClient*> (&c))
        s << client->getTooltip();

    s << "'";

    if (auto* label = dynamic_cast<Label*> (&c))
        s << " text '" << label->getText() << "'";
    if (auto* group = dynamic_cast<GroupComponent*> (&c))
        s << " title '" << group->getText() << "'";
    if (auto* button = dynamic_cast<Button*> (&c))
        s << " text '" << button->getButtonText() << "' on " << (int) button->getToggleState();
    if (auto* box = dynamic_cast<ComboBox*> (&c))
        s << " id " << box->getSelectedId() << " text '" << box->getText() << "' items " << box->getNumItems();

    return str (s);
}

class SettingsPanel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As in the editor, where the preset bar's look is the default.
        LookAndFeel::setDefaultLookAndFeel (&defaultLook);
        Typeface::clearTypefaceCache();
        // The panel is built after the default is set, so children with no look of their own
        // resolve to defaultLook.
        panel = std::make_unique<ListeningPanel>();
        panel->setVisible (true);
    }

    void TearDown() override
    {
        // The panel goes first and then the default is cleared, so the default no longer refers to
        // defaultLook when the fixture's members are destroyed.
        panel = nullptr;
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        Typeface::clearTypefaceCache();
    }

    LookAndFeel_TirEuro defaultLook;
    std::unique_ptr<ListeningPanel> panel;
};
} // namespace

TEST_F (SettingsPanel, BuildsItsTenChildrenInOrderWithTheirNamesAndTexts)
{
    // 350 x 250 is the panel's native size.
    EXPECT_EQ (panel->getBounds(), Rectangle<int> (0, 0, 350, 250));

    struct Row
    {
        const char* name;
        const char* text; // label text, group title or button text
        const char* tooltip;
    };

    const char* const qualityTip = "Changes to this setting are refreshed when you click the Save button below.";

    const Row rows[] = {
        { "OversamplingSettings", "Quality", "" },
        { "crushLabel", "Settings", "" },
        { "osOnlineLabel", "Online", "" },
        { "SaveSettings", "Save", "" },
        { "oversamplingOnline", "", qualityTip },
        { "osOfflineLabel", "Offline", "" },
        { "oversamplingOffline", "", qualityTip },
        { "UISettings", "User Interface", "" },
        { "showTooltips", "Show Tooltips", "Shows or hides potentially annoying tooltips." },
        { "latency", "Realtime Latency: x Samples", "" },
    };

    // Exactly ten children, one for each row.
    ASSERT_EQ (panel->getNumChildComponents(), (int) std::size (rows));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.name);
        auto* child = childNamed (*panel, row.name);
        ASSERT_NE (child, nullptr);
        // Child order must equal member order.
        EXPECT_EQ (panel->getChildComponent ((int) i), child);
        EXPECT_EQ (child->getName(), row.name);
        EXPECT_TRUE (child->isVisible());
        EXPECT_TRUE (child->isEnabled());

        String text;
        if (auto* label = dynamic_cast<Label*> (child))
            text = label->getText();
        else if (auto* group = dynamic_cast<GroupComponent*> (child))
            text = group->getText();
        else if (auto* button = dynamic_cast<Button*> (child))
            text = button->getButtonText();
        else if (auto* box = dynamic_cast<ComboBox*> (child))
            text = box->getText(); // nothing selected yet

        EXPECT_EQ (text, row.text);
        auto* tooltipClient = dynamic_cast<SettableTooltipClient*> (child);
        // Children that cannot take a tooltip must expect an empty one.
        EXPECT_EQ (tooltipClient != nullptr ? tooltipClient->getTooltip() : String(), row.tooltip);
    }

    // Kinds the editor relies on.
    EXPECT_NE (dynamic_cast<TextButton*> (panel->SaveSettings.get()), nullptr);
    EXPECT_NE (dynamic_cast<ToggleButton*> (panel->showTooltips.get()), nullptr);

    // A new panel has the tooltips switched on.
    EXPECT_TRUE (panel->showTooltips->getToggleState());
}

TEST_F (SettingsPanel, QualityBoxesOfferDraftGoodBestByParameterValueWithNothingSelected)
{
    for (auto* box : { panel->oversamplingOnline.get(), panel->oversamplingOffline.get() })
    {
        SCOPED_TRACE (str (box->getName()));
        ASSERT_EQ (box->getNumItems(), 3);

        // Item ids 1 to 3 equal the plain values of the oversampling parameters, whose range is 1
        // to 3.
        const std::pair<const char*, int> items[] = { { "Draft", 1 }, { "Good", 2 }, { "Best", 3 } };

        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (box->getItemText (i), items[i].first);
            EXPECT_EQ (box->getItemId (i), items[i].second);
        }

        // Nothing is selected until the editor picks an item, so the id is 0 and the text empty.
        EXPECT_EQ (box->getSelectedId(), 0);
        EXPECT_EQ (box->getText(), "");
        EXPECT_FALSE (box->isTextEditable());
        EXPECT_EQ (box->getJustificationType().getFlags(), Justification::centredLeft);

        // The editor selects by the parameter's integer value and reads the id back.
        box->setSelectedId (3, dontSendNotification);
        EXPECT_EQ (box->getText(), "Best");
    }
}

TEST_F (SettingsPanel, LabelsAndGroupsUseThePlainUiFaceAndCannotBeEdited)
{
    struct Row
    {
        const char* name;
        float height;
        int justification;
    };

    const Row rows[] = {
        { "crushLabel", 22.0f, Justification::centredLeft },
        { "osOnlineLabel", 14.0f, Justification::centredLeft },
        { "osOfflineLabel", 14.0f, Justification::centredLeft },
        { "latency", 14.0f, Justification::centred },
    };

    // The default look's typeface, which each label's font must resolve to as the same object.
    const auto uiFace = defaultLook.getTypefaceForFont (Font());

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* label = dynamic_cast<Label*> (childNamed (*panel, row.name));
        ASSERT_NE (label, nullptr);
        const auto font = label->getFont();
        EXPECT_FLOAT_EQ (font.getHeight(), row.height);
        EXPECT_EQ (font.getStyleFlags(), (int) Font::plain);
        EXPECT_EQ (font.getTypefaceStyle(), "Regular");
        EXPECT_EQ (font.getTypefaceName(), Font::getDefaultSansSerifFontName());
        EXPECT_EQ (font.getTypefacePtr().get(), uiFace.get());
        EXPECT_EQ (label->getJustificationType().getFlags(), row.justification);
        EXPECT_FALSE (label->isEditableOnSingleClick());
        EXPECT_FALSE (label->isEditableOnDoubleClick());
        EXPECT_FALSE (label->isEditable());
    }

    // Both group titles sit at the left.
    for (auto* group : { panel->OversamplingSettings.get(), panel->UISettings.get() })
    {
        SCOPED_TRACE (str (group->getName()));
        EXPECT_EQ (group->getTextLabelPosition().getFlags(), Justification::centredLeft);
    }
}

TEST_F (SettingsPanel, SetsItsFewColoursAndTakesTheRestFromTheDefaultLook)
{
    struct Row
    {
        const char* name;
        int id;
        uint32 argb;
        bool setOnComponent;
    };

    const Row rows[] = {
        { "OversamplingSettings", GroupComponent::outlineColourId, 0x58cacaca, true },
        { "UISettings", GroupComponent::outlineColourId, 0x58cacaca, true },
        { "SaveSettings", TextButton::buttonColourId, 0xff263238, true },
        { "showTooltips", ToggleButton::textColourId, 0xffffffff, true },
        // From the default look.
        { "OversamplingSettings", GroupComponent::textColourId, 0xffffffff, false },
        { "crushLabel", Label::textColourId, 0xffffffff, false },
        { "latency", Label::textColourId, 0xffffffff, false },
        { "SaveSettings", TextButton::textColourOffId, 0xffffffff, false },
        { "oversamplingOnline", ComboBox::backgroundColourId, 0xff333336, false },
        { "oversamplingOnline", ComboBox::outlineColourId, 0xff1c1c1c, false },
        { "oversamplingOffline", ComboBox::textColourId, 0xffffffff, false },
        { "oversamplingOffline", ComboBox::arrowColourId, 0xffffffff, false },
        { "showTooltips", ToggleButton::tickColourId, 0xccffffff, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (std::string (row.name) + " " + str (String::toHexString (row.id)));
        auto* child = childNamed (*panel, row.name);
        // Four colours are set on the components themselves; the rest must come from defaultLook,
        // e.g. the combo background 0xff333336.
        EXPECT_EQ (child->isColourSpecified (row.id), row.setOnComponent);
        EXPECT_EQ (child->findColour (row.id).getARGB(), row.argb);
    }
    // No look of its own anywhere on the panel: everything draws with the default.
    for (const auto& [name, child] : childrenOf (*panel))
        EXPECT_EQ (&child->getLookAndFeel(), &defaultLook) << name;
}

TEST_F (SettingsPanel, LaysOutItsChildrenFromWidthAndHeight)
{
    struct Size
    {
        int width, height;
        std::map<std::string, Rectangle<int>> bounds;
    };

    // 350 x 250 is the native size; 349 rounds its column width up (305 x 0.3987 = 121.6) and
    // truncates odd halves; 401 x 301 rounds down (357 x 0.3987 = 142.3).
    // clang-format off
    const Size sizes[] = {
        { 350, 250,
          { { "OversamplingSettings", { 20, 46, 306, 94 } },
            { "osOnlineLabel", { 40, 66, 115, 18 } },
            { "SaveSettings", { 150, 209, 50, 26 } },
            { "oversamplingOnline", { 40, 84, 122, 24 } },
            { "osOfflineLabel", { 188, 66, 115, 18 } },
            { "oversamplingOffline", { 188, 84, 122, 24 } },
            { "UISettings", { 20, 145, 306, 59 } },
            { "showTooltips", { 40, 167, 150, 24 } },
            { "latency", { 39, 113, 268, 18 } },
            { "crushLabel", { 10, 10, 176, 24 } } } },
        { 349, 251,
          { { "OversamplingSettings", { 20, 46, 305, 94 } },
            { "osOnlineLabel", { 40, 66, 115, 18 } },
            { "SaveSettings", { 149, 210, 50, 26 } },
            { "oversamplingOnline", { 40, 84, 122, 24 } },
            { "osOfflineLabel", { 188, 66, 115, 18 } },
            { "oversamplingOffline", { 188, 84, 122, 24 } },
            { "UISettings", { 20, 145, 305, 59 } },
            { "showTooltips", { 40, 167, 150, 24 } },
            { "latency", { 38, 113, 268, 18 } },
            { "crushLabel", { 10, 10, 176, 24 } } } },
        { 401, 301,
          { { "OversamplingSettings", { 20, 46, 357, 94 } },
            { "osOnlineLabel", { 40, 66, 115, 18 } },
            { "SaveSettings", { 175, 260, 50, 26 } },
            { "oversamplingOnline", { 40, 84, 142, 24 } },
            { "osOfflineLabel", { 208, 66, 115, 18 } },
            { "oversamplingOffline", { 208, 84, 142, 24 } },
            { "UISettings", { 20, 145, 357, 59 } },
            { "showTooltips", { 40, 167, 150, 24 } },
            { "latency", { 64, 113, 268, 18 } },
            { "crushLabel", { 10, 10, 176, 24 } } } },
    };
    // clang-format on

    for (const auto& size : sizes)
    {
        SCOPED_TRACE (std::to_string (size.width) + " x " + std::to_string (size.height));
        // Resizing runs the layout, and each expected box is checked after it.
        panel->setSize (size.width, size.height);
        // The map has one entry per child, so no child escapes the check.
        ASSERT_EQ (size.bounds.size(), childrenOf (*panel).size());

        // Save sits at x = (width - 50) / 2 truncated and y = height - 41: 150, 209 at 350 x 250;
        // 149, 210 at 349 x 251; 175, 260 at 401 x 301. Both groups are width - 44 wide.
        for (const auto& [name, bounds] : size.bounds)
        {
            SCOPED_TRACE (name);
            EXPECT_EQ (childNamed (*panel, name)->getBounds(), bounds);
        }
    }
}

TEST_F (SettingsPanel, PaintsARoundedCardLeavingTheEdgesUncovered)
{
    struct Probe
    {
        int x, y;
        uint32 argb;
        int tolerance;
    };

    // Half a pixel of the 1-pixel e2000000 outline falls outside the card's edge: alpha 113.
    const uint32 outlineHalf = 0x71000000;

    // clang-format off
    const std::pair<std::pair<int, int>, std::vector<Probe>> cases[] = {
        // Card (3, 3, 345, 245): 3 pixels free at the left and top, 2 at the right and bottom.
        { { 350, 250 },
          { { 0, 0, 0, 0 }, { 1, 125, 0, 0 }, { 2, 125, outlineHalf, 3 }, { 10, 125, 0xff141414, 0 },
            { 175, 125, 0xff141414, 0 }, { 348, 125, outlineHalf, 3 }, { 349, 125, 0, 0 },
            { 175, 1, 0, 0 }, { 175, 2, outlineHalf, 3 }, { 175, 248, outlineHalf, 3 }, { 175, 249, 0, 0 },
            { 349, 249, 0, 0 } } },
        // Odd sizes: card (2, 2, 344, 246).
        { { 349, 251 },
          { { 0, 125, 0, 0 }, { 1, 125, outlineHalf, 3 }, { 10, 125, 0xff141414, 0 },
            { 346, 125, outlineHalf, 3 }, { 347, 125, 0, 0 }, { 174, 0, 0, 0 }, { 174, 1, outlineHalf, 3 },
            { 174, 248, outlineHalf, 3 }, { 174, 249, 0, 0 } } },
    };
    // clang-format on

    for (const auto& [size, probes] : cases)
    {
        SCOPED_TRACE (std::to_string (size.first) + " x " + std::to_string (size.second));
        panel->setSize (size.first, size.second);

        // A cleared image, so pixels the card leaves out stay at alpha 0.
        Image image (Image::ARGB, size.first, size.second, true);
        {
            Graphics g (image);
            // paint is called directly, so only the panel's own drawing is captured, not its
            // children.
            panel->paint (g);
        }

        for (const auto& p : probes)
        {
            SCOPED_TRACE (std::to_string (p.x) + ", " + std::to_string (p.y));
            const auto pixel = image.getPixelAt (p.x, p.y);

            // Transparent probes check alpha alone. The others compare all channels within the
            // probe's tolerance.
            if (Colour (p.argb).isTransparent())
                EXPECT_EQ (pixel.getAlpha(), 0);
            else
                EXPECT_TRUE (nearColour (pixel, Colour (p.argb), p.tolerance)) << str (pixel.toDisplayString (true));
        }
    }
}

TEST_F (SettingsPanel, ItsOwnCallbacksHearEveryControlAndChangeNothing)
{
    struct Action
    {
        const char* control;
        std::function<void (GeekTweaks&)> act;
    };

    // The combo changes use sendNotificationSync, so comboBoxChanged runs inside setSelectedId;
    // the button clicks arrive through runMessages.
    const Action actions[] = {
        { "SaveSettings", [] (GeekTweaks& p) { p.SaveSettings->triggerClick(); } },
        { "showTooltips", [] (GeekTweaks& p) { p.showTooltips->triggerClick(); } },
        { "oversamplingOnline", [] (GeekTweaks& p) { p.oversamplingOnline->setSelectedId (3, sendNotificationSync); } },
        { "oversamplingOffline",
          [] (GeekTweaks& p) { p.oversamplingOffline->setSelectedId (2, sendNotificationSync); } },
    };

    for (const auto& action : actions)
    {
        SCOPED_TRACE (action.control);
        // A record of every child's visible state before the action.
        std::map<String, std::string> before;
        for (const auto& [name, child] : childrenOf (*panel))
            before[name] = describe (*child);

        panel->heard.clear();
        action.act (*panel);
        runMessages();

        // Exactly one callback, for the touched control alone.
        EXPECT_EQ (panel->heard, std::vector<std::string> { action.control });
        EXPECT_TRUE (panel->isVisible());
        EXPECT_TRUE (panel->isEnabled());
        // The bounds stay at the native 350 x 250.
        EXPECT_EQ (panel->getBounds(), Rectangle<int> (0, 0, 350, 250));

        // Only the control itself moved; nothing else was touched.
        for (const auto& [name, child] : childrenOf (*panel))
        {
            // The control that was acted on is left out, since its own state is meant to change.
            if (name != action.control)
            {
                EXPECT_EQ (describe (*child), before[name]);
            }
        }
    }

    // The toggle flips by its own click handling.
    EXPECT_FALSE (panel->showTooltips->getToggleState());
}

TEST (SettingsPanelTexts, TextsItemsAndTooltipsAreTranslatedButNamesAreNot)
{
    const String qualityTip ("Changes to this setting are refreshed when you click the Save button below.");
    const String tooltipsTip ("Shows or hides potentially annoying tooltips.");
    // The tooltips and item texts are included too, so every visible string of the panel has a
    // mapping.
    const ScopedTranslations translations ({ "Quality", "Settings", "Online", "Save", "Draft", "Good", "Best",
                                             "Offline", "User Interface", "Show Tooltips",
                                             "Realtime Latency: x Samples", qualityTip, tooltipsTip });
    // Built after the mappings are installed, because the panel's texts are read back already
    // translated.
    GeekTweaks panel;

    EXPECT_EQ (panel.OversamplingSettings->getText(), marked ("Quality"));
    EXPECT_EQ (panel.crushLabel->getText(), marked ("Settings"));
    EXPECT_EQ (panel.osOnlineLabel->getText(), marked ("Online"));
    EXPECT_EQ (panel.SaveSettings->getButtonText(), marked ("Save"));
    EXPECT_EQ (panel.osOfflineLabel->getText(), marked ("Offline"));
    EXPECT_EQ (panel.UISettings->getText(), marked ("User Interface"));
    EXPECT_EQ (panel.showTooltips->getButtonText(), marked ("Show Tooltips"));
    EXPECT_EQ (panel.showTooltips->getTooltip(), marked (tooltipsTip));
    EXPECT_EQ (panel.latency->getText(), marked ("Realtime Latency: x Samples"));

    for (auto* box : { panel.oversamplingOnline.get(), panel.oversamplingOffline.get() })
    {
        SCOPED_TRACE (str (box->getName()));
        EXPECT_EQ (box->getTooltip(), marked (qualityTip));
        EXPECT_EQ (box->getItemText (0), marked ("Draft"));
        EXPECT_EQ (box->getItemText (1), marked ("Good"));
        EXPECT_EQ (box->getItemText (2), marked ("Best"));
    }

    // Names are not translated: each child's name equals its member name.
    for (const auto& [name, child] : childrenOf (panel))
        EXPECT_EQ (child->getName(), name);
}
