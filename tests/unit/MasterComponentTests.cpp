#include "ui/PluginUIMaster.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "tests/common/ImageTestHelpers.h"

using namespace juce;

namespace
{
bool isOneOfOurLooks (LookAndFeel& look) { return dynamic_cast<LookAndFeel_TirEuro*> (&look) != nullptr; }

class Master : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Start from the framework's built-in look, as a host does before the first editor.
        LookAndFeel::setDefaultLookAndFeel (nullptr);
        master = std::make_unique<PluginUIMaster>();
    }

    void TearDown() override
    {
        master = nullptr;
        LookAndFeel::setDefaultLookAndFeel (nullptr);
    }

    std::unique_ptr<PluginUIMaster> master;
};
} // namespace

//==============================================================================
TEST_F (Master, IsBuiltAtNativeSizeWithThePanelsStackedInMemberOrder)
{
    EXPECT_EQ (master->getBounds(), Rectangle<int> (0, 0, 1241, 253));

    // Later children lie above earlier ones: the settings panel must cover the others.
    const std::vector<Component*> expected { master->frontPanel.get(), master->headbar.get(), master->headerText.get(),
                                             master->geekTweaks.get() };

    ASSERT_EQ (master->getNumChildComponents(), (int) expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        ASSERT_NE (expected[i], nullptr) << i;
        EXPECT_EQ (master->getChildComponent ((int) i), expected[i]) << i;
        EXPECT_TRUE (expected[i]->isVisible()) << i;
    }

    EXPECT_EQ (master->headerText->getName(), "headerText");
}

TEST_F (Master, ResizedPlacesEveryChildByTheLayoutRules)
{
    struct Row
    {
        int w, h;
        Rectangle<int> frontPanel, headbar, headerText, geekTweaks;
    };

    // The native size first, as the constructor lays it out; then odd and even sizes, which
    // catch halves taken with anything but whole-number division.
    const Row rows[] = {
        { 1241, 253, { 0, 32, 1241, 222 }, { 0, 0, 1241, 32 }, { 700, 9, 441, 14 }, { 821, 1, 350, 250 } },
        { 1000, 300, { 0, 32, 1000, 222 }, { 0, 0, 1000, 32 }, { 459, 9, 441, 14 }, { 580, 25, 350, 250 } },
        { 999, 255, { 0, 32, 999, 222 }, { 0, 0, 999, 32 }, { 458, 9, 441, 14 }, { 579, 2, 350, 250 } },
        { 1241, 254, { 0, 32, 1241, 222 }, { 0, 0, 1241, 32 }, { 700, 9, 441, 14 }, { 821, 2, 350, 250 } },
    };

    bool first = true;

    for (const auto& row : rows)
    {
        if (! first)
            master->setSize (row.w, row.h);

        first = false;

        SCOPED_TRACE (String (row.w) + " x " + String (row.h));
        EXPECT_EQ (master->frontPanel->getBounds(), row.frontPanel);
        EXPECT_EQ (master->headbar->getBounds(), row.headbar);
        EXPECT_EQ (master->headerText->getBounds(), row.headerText);
        EXPECT_EQ (master->geekTweaks->getBounds(), row.geekTweaks);
    }
}

TEST_F (Master, SettingsPanelStartsShownAndCoversTheRightOfTheOtherPanels)
{
    auto& settings = *master->geekTweaks;

    // As the editor shows it; an invisible root takes no hits at all.
    master->setVisible (true);

    EXPECT_TRUE (settings.isVisible());
    EXPECT_TRUE (settings.isEnabled());

    // A point that lies on the front panel and one on the preset bar: both belong to the settings
    // panel while it is shown.
    for (const auto point : { Point<int> (996, 126), Point<int> (1100, 20) })
    {
        ASSERT_TRUE (master->frontPanel->getBounds().contains (point) || master->headbar->getBounds().contains (point));

        auto* hit = master->getComponentAt (point);
        EXPECT_TRUE (hit == &settings || settings.isParentOf (hit)) << point.toString();
    }

    // Hidden by the editor, it leaves the panels under it where they were.
    settings.setVisible (false);
    settings.setEnabled (false);
    EXPECT_EQ (master->frontPanel->getBounds(), Rectangle<int> (0, 32, 1241, 222));
    EXPECT_EQ (master->headbar->getBounds(), Rectangle<int> (0, 0, 1241, 32));

    auto* hit = master->getComponentAt (Point<int> (996, 126));
    EXPECT_TRUE (hit == master->frontPanel.get() || master->frontPanel->isParentOf (hit));
}

TEST_F (Master, VersionLabelIsAnInertRightAlignedGreyLabel)
{
    auto& label = *master->headerText;

    EXPECT_EQ (label.getText(), "");
    EXPECT_EQ (label.getFont().getTypefaceName(), "Xolonium");
    EXPECT_EQ (label.getFont().getTypefaceStyle(), "Regular");
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 12.0f);
    EXPECT_EQ (label.getJustificationType(), Justification (Justification::centredRight));
    EXPECT_FALSE (label.isEditableOnSingleClick());
    EXPECT_FALSE (label.isEditableOnDoubleClick());
    EXPECT_EQ (label.findColour (Label::textColourId).getARGB(), 0xff6f6f72u);

    // The editor writes the version; it must be drawn in the label's grey against the right edge.
    label.setText ("v 1.0.0", dontSendNotification);
    const auto image = label.createComponentSnapshot (label.getLocalBounds());

    int leftInk = image.getWidth(), rightInk = -1, topInk = image.getHeight(), bottomInk = -1;
    Colour strongest = Colours::transparentBlack;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);

            if (pixel.getAlpha() > 64)
            {
                leftInk = jmin (leftInk, x);
                rightInk = jmax (rightInk, x);
                topInk = jmin (topInk, y);
                bottomInk = jmax (bottomInk, y);
            }

            if (pixel.getAlpha() > strongest.getAlpha())
                strongest = pixel;
        }

    ASSERT_GE (rightInk, 0) << "nothing drawn";
    EXPECT_GT (rightInk, image.getWidth() - 12);
    EXPECT_GT (leftInk, image.getWidth() / 2);
    EXPECT_LE (topInk, image.getHeight() / 2);
    EXPECT_GE (bottomInk, image.getHeight() / 2);

    const auto near = [] (uint8 a, uint8 b) { return std::abs ((int) a - (int) b) <= 8; };
    EXPECT_TRUE (near (strongest.getRed(), 0x6f) && near (strongest.getGreen(), 0x6f)
                 && near (strongest.getBlue(), 0x72))
        << strongest.toDisplayString (true);
}

TEST_F (Master, PaintFillsTheWholeAreaOpaqueBlack)
{
    Image image (Image::ARGB, 1241, 253, true);
    {
        Graphics g (image);
        g.fillAll (Colours::red);
        master->paint (g);
    }

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getARGB(), 0xff000000u) << x << ", " << y;
}

TEST_F (Master, LeavesThePresetBarsLookAsTheDefault)
{
    auto& look = LookAndFeel::getDefaultLookAndFeel();

    EXPECT_EQ (&look, &master->headbar->euroLookAndFeel);
    EXPECT_NE (&look, &master->euroLookAndFeel);

    // Every default-drawn child follows it, the version label included.
    EXPECT_EQ (&master->headerText->getLookAndFeel(), &master->headbar->euroLookAndFeel);
    EXPECT_EQ (&master->getLookAndFeel(), &master->headbar->euroLookAndFeel);
}

//==============================================================================
TEST (MasterLifetime, BuildsPaintsAndGoesTwiceLeavingTheBuiltInLookBehind)
{
    LookAndFeel::setDefaultLookAndFeel (nullptr);

    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        {
            PluginUIMaster master;
            EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &master.headbar->euroLookAndFeel);

            const auto image = master.createComponentSnapshot (master.getLocalBounds());
            EXPECT_EQ (image.getWidth(), 1241);
            EXPECT_EQ (image.getHeight(), 253);
        }

        // The default went with the preset bar; the framework's own look must be back, usable.
        auto& look = LookAndFeel::getDefaultLookAndFeel();
        EXPECT_FALSE (isOneOfOurLooks (look));
        EXPECT_NE (look.getTypefaceForFont (Font (12.0f)), nullptr);
    }
}

TEST (MasterLifetime, LastBuiltEditorOwnsTheDefaultAndClosingItLeavesTheOtherDrawing)
{
    LookAndFeel::setDefaultLookAndFeel (nullptr);

    auto first = std::make_unique<PluginUIMaster>();
    auto second = std::make_unique<PluginUIMaster>();

    EXPECT_EQ (&LookAndFeel::getDefaultLookAndFeel(), &second->headbar->euroLookAndFeel);

    second = nullptr;

    // The first editor's children fall back to the framework's look rather than a dead one.
    EXPECT_FALSE (isOneOfOurLooks (LookAndFeel::getDefaultLookAndFeel()));
    EXPECT_FALSE (isOneOfOurLooks (first->headerText->getLookAndFeel()));

    const auto image = first->createComponentSnapshot (first->getLocalBounds());
    EXPECT_EQ (image.getWidth(), 1241);

    first = nullptr;
    LookAndFeel::setDefaultLookAndFeel (nullptr);
}
