// The editor as a window: its size and scaling, what it remembers, what it shows at opening, the
// file warning, the typeface across openings and closing.

#include "tests/editor/EditorFixture.h"

#include "tests/common/ImageTestHelpers.h"

using namespace juce;

namespace
{
String prefsText (const Lumora318AudioProcessor& p) { return p.prefsFile.loadFileAsString(); }

bool allBlack (const Image& image, Rectangle<int> area)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) != Colours::black)
                return false;

    return true;
}

// Every label, button, group and combo-box text of a tree, as the typefaces it draws with.
void collectTypefaceNames (Component& c, StringArray& names)
{
    if (auto* label = dynamic_cast<Label*> (&c))
        names.add (label->getName() + ": " + label->getFont().getTypefacePtr()->getName());

    if (auto* box = dynamic_cast<ComboBox*> (&c))
        names.add (box->getName() + ": " + box->getLookAndFeel().getComboBoxFont (*box).getTypefacePtr()->getName());

    if (auto* button = dynamic_cast<TextButton*> (&c))
        names.add (
            button->getName() + ": "
            + button->getLookAndFeel().getTextButtonFont (*button, button->getHeight()).getTypefacePtr()->getName());

    for (auto* child : c.getChildren())
        collectTypefaceNames (*child, names);
}
} // namespace

//==============================================================================
TEST_F (EditorTest, OpensAtTheRememberedDefaultWithMasterUnscaledAndBlackBelow)
{
    auto& e = openEditor();

    // The window opens 1241 x 322 while the master keeps its native 1241 x 253, so 69 rows (322 -
    // 253) of the window lie below the master.
    EXPECT_EQ (e.getWidth(), 1241);
    EXPECT_EQ (e.getHeight(), 322);
    EXPECT_EQ (e.nativeWidth, 1241);
    EXPECT_EQ (e.nativeHeight, 253);
    EXPECT_EQ (e.master->getBounds(), Rectangle<int> (0, 0, 1241, 253));
    // The master's scale follows the window width, and the width here equals the native 1241, so
    // the scale is exactly 1 even though the window is taller.
    EXPECT_EQ (e.master->getTransform(), AffineTransform::scale (1.0f));
    EXPECT_TRUE (e.isResizable());

    const auto shot = e.createComponentSnapshot (e.getLocalBounds());
    // The area runs from row 253 to the bottom, and its width 1241 - 18 leaves out the corner
    // resizer drawn at the bottom right.
    EXPECT_TRUE (allBlack (shot, { 0, 253, 1241 - 18, 69 })) << "the 69 rows below the master (resizer aside)";
    // This single row at y 252 must hold some non-black pixel, so an undrawn master cannot make
    // the check above pass by being black everywhere.
    EXPECT_FALSE (allBlack (shot, { 0, 252, 1241, 1 })) << "the master's last row";
}

TEST_F (EditorTest, UserResizeKeepsTheNativeAspectRatioAndScalesTheMaster)
{
    auto& e = openEditor();
    auto* constrainer = e.getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), 1241);
    EXPECT_EQ (constrainer->getMinimumHeight(), 253);
    // The expected ratio is divided in float and then widened, so EXPECT_DOUBLE_EQ compares
    // against the same float-rounded value the editor is expected to hold.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), (double) (1241.0f / 253.0f));

    // The user drags the corner to the right and down, as the corner resizer asks the constrainer.
    constrainer->setBoundsForComponent (&e, { 0, 0, 1270, 300 }, false, false, true, true);

    // The constrainer keeps the width and derives the height, overruling the requested 300: 1270 /
    // (1241 / 253) is about 258.9, which rounds to 259.
    EXPECT_EQ (e.getWidth(), 1270);
    EXPECT_EQ (e.getHeight(), roundToInt (1270.0 / (double) (1241.0f / 253.0f))) << "259: the native ratio";
    // Scaling is done by a transform with the width ratio 1270 / 1241 (about 1.023), while the
    // next line shows the master's own bounds stay native.
    EXPECT_EQ (e.master->getTransform(), AffineTransform::scale (1270.0f / 1241.0f));
    EXPECT_EQ (e.master->getBounds(), Rectangle<int> (0, 0, 1241, 253)) << "the layout stays native";
}

TEST_F (EditorTest, RemembersSizesOnlyAfterTheFirstHalfSecond)
{
    auto& e = openEditor();
    // The file text is kept so the test can show that a resize in the first half second leaves the
    // file byte for byte unchanged.
    const auto before = prefsText (*processor);
    ASSERT_TRUE (before.contains ("uiWidth=\"1241\""));

    // The host settles the window within ten ticks of the 50 ms timer.
    e.setSize (1400, 285);
    // Before the guard the window takes the new size, but the stored fields keep the opening 1241
    // x 322.
    EXPECT_EQ (processor->uiWidth, 1241);
    EXPECT_EQ (processor->uiHeight, 322);
    EXPECT_EQ (prefsText (*processor), before);

    // This waits on the editor's own counter, not on wall time, because timer ticks come late when
    // the message thread is busy.
    ASSERT_TRUE (pumpUntil ([&e] { return e.msSinceEditorOpen >= 500; }));

    e.setSize (1500, 306);
    // Once the counter reaches 500, each setSize updates both fields and rewrites the file at
    // once.
    EXPECT_EQ (processor->uiWidth, 1500);
    EXPECT_EQ (processor->uiHeight, 306);
    EXPECT_TRUE (prefsText (*processor).contains ("uiWidth=\"1500\" uiHeight=\"306\""));

    // Every later size is written again.
    e.setSize (1600, 326);
    EXPECT_TRUE (prefsText (*processor).contains ("uiWidth=\"1600\" uiHeight=\"326\""));
}

TEST_F (EditorTest, TimersRunEvery50And25MsAndTheFirstSettlesInTenTicks)
{
    auto& e = openEditor();
    // The two timers are told apart by their ids. waitForTicks counts 50 ms of msSinceEditorOpen
    // as one tick of the parameter timer.
    EXPECT_EQ (e.getTimerInterval (Lumora318AudioProcessorEditor::parameterTimer), 50);
    EXPECT_EQ (e.getTimerInterval (Lumora318AudioProcessorEditor::meterTimer), 25);

    // A size is remembered from the tenth tick of the parameter timer on, not before.
    for (int tick = 1; tick <= 10; ++tick)
    {
        // The callback is called directly rather than by pumping the loop, so each round adds
        // exactly one tick. Ten ticks of 50 ms reach the 500 ms guard.
        e.timerCallback (Lumora318AudioProcessorEditor::parameterTimer);
        e.setSize (1241 + 10 * tick, 300);
        // The width 1241 + 10 * tick changes every round, so uiWidth equals the window width only
        // when that round's size was stored, which is expected only at tick 10.
        EXPECT_EQ (processor->uiWidth == e.getWidth(), tick == 10) << "tick " << tick;
    }
}

TEST_F (EditorTest, ConstructionNeverStoresItsOwnSizes)
{
    // Even with the counters already past the guard (a warning box held open a while does that),
    // the sizes the constructor applies are not the user's.
    processor->fileErrorText = "Disk permissions failure - will not be able to save preferences or presets.\r";
    processor->uiWidth = 1300;
    processor->uiHeight = 265;
    // The sizes are written to disk before opening, so `before` already holds 1300 x 265 and any
    // later write by the editor would change the text.
    processor->savePrefs();
    const auto before = prefsText (*processor);

    auto& e = openEditor();
    // By 600 ms the guard is past, so a size applied during construction would be stored if the
    // editor treated it as the user's.
    ASSERT_TRUE (pumpUntil ([&e] { return e.msSinceEditorOpen >= 600; }));

    EXPECT_EQ (e.getWidth(), 1300);
    EXPECT_EQ (processor->uiWidth, 1300);
    EXPECT_EQ (processor->uiHeight, 265);
    EXPECT_EQ (prefsText (*processor), before);
}

TEST_F (EditorTest, RememberedSizesOpenAsStoredUnlessTheyAreNothing)
{
    struct Case
    {
        int storedWidth, storedHeight, width, height;
    };

    const auto* display = Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    // The width is 500 px beyond the primary display's usable area, worked out at run time so the
    // size is off-screen on any display.
    const auto huge = display->userArea.getWidth() + 500;

    const Case cases[] = {
        { 1800, 467, 1800, 467 },
        { huge, 900, huge, 900 }, // beyond the screen: as stored, only a later resize is held in
        { 0, 322, 1241, 253 }, // a damaged file: the smallest size instead of an invisible window
        { 1241, 0, 1241, 253 },
        { -5, -5, 1241, 253 },
    };

    // Each case opens a new editor, because the stored size is applied as the editor opens.
    for (const auto& c : cases)
    {
        processor->uiWidth = c.storedWidth;
        processor->uiHeight = c.storedHeight;
        auto& e = openEditor();
        // A width or height of zero or less, in either field, falls back to the minimum 1241 x
        // 253, not to the default 322 height.
        EXPECT_EQ (e.getWidth(), c.width) << c.storedWidth << " x " << c.storedHeight;
        EXPECT_EQ (e.getHeight(), c.height) << c.storedWidth << " x " << c.storedHeight;
        closeEditor();
    }
}

TEST_F (EditorTest, OfflineSelectorFollowsTheHostType)
{
    struct Case
    {
        int hostType;
        bool offlineEnabled;
        const char* offlineLabel;
    };

    const Case cases[] = {
        { 0, true, "Offline" },
        { PluginHostType::AppleLogic, false, "Offline Unsupported" },
        { PluginHostType::AvidProTools, false, "Offline Unsupported" },
        { PluginHostType::Reaper, true, "Offline" },
        { PluginHostType::Ardour, true, "Offline" },
    };

    for (const auto& c : cases)
    {
        // The host type is set before the editor is built, because the selector is configured when
        // the editor opens.
        processor->hostType = c.hostType;
        openEditor();
        // The panel is enabled by hand because a disabled parent makes isEnabled report false for
        // every child, whatever the host.
        settings().setEnabled (true); // as the gear leaves it
        // This ties the two host types that disable offline to the values 12 and 17, so a change
        // in those enum values fails here.
        EXPECT_EQ (c.hostType == 12 || c.hostType == 17, ! c.offlineEnabled);
        EXPECT_EQ (settings().oversamplingOffline->isEnabled(), c.offlineEnabled) << c.hostType;
        EXPECT_TRUE (settings().oversamplingOnline->isEnabled()) << c.hostType;
        EXPECT_EQ (settings().osOfflineLabel->getText(), c.offlineLabel) << c.hostType;
        EXPECT_EQ (settings().osOnlineLabel->getText(), "Online") << c.hostType;

        // The tooltip is checked as well as the label, because each state has its own explanation.
        const auto tip = settings().oversamplingOffline->getTooltip();

        if (c.offlineEnabled)
            EXPECT_EQ (tip, "Changes to this setting are refreshed when you click the Save button below.");
        else
            EXPECT_EQ (tip, "Your host does NOT refresh latency compensation values when running offline. Offline "
                            "renders will use the online rate, to ensure that rendered tracks are phase aligned.");

        closeEditor();
    }
}

TEST_F (EditorTest, TooltipsFollowTheParameterAtOpeningAndTheToggleLater)
{
    for (const bool on : { true, false })
    {
        // The parameter is set before opening, because both the toggle's state and the tooltip
        // delay are read from it as the editor opens.
        processor->showTooltips->setValueNotifyingHost (on ? 1.0f : 0.0f);
        auto& e = openEditor();
        EXPECT_EQ (settings().showTooltips->getToggleState(), on);
        // Tooltips appear after 700 ms. When they are hidden the delay is the largest int, so in
        // practice a tooltip never appears.
        EXPECT_EQ (e.tooltipDelay, on ? 700 : 2147483647);
        closeEditor();
    }

    processor->showTooltips->setValueNotifyingHost (1.0f);
    auto& e = openEditor();
    // The counters are moved past the settling time, so the clicks below count as if the editor
    // had been open a while.
    settle();
    auto& toggle = *settings().showTooltips;
    // The settings panel starts hidden. It is shown and enabled as the gear leaves it, so the
    // toggle can be clicked.
    settings().setVisible (true);
    settings().setEnabled (true);

    // Each click flips three things together: the toggle, the editor's delay and the processor's
    // parameter.
    click (toggle);
    EXPECT_FALSE (toggle.getToggleState());
    EXPECT_EQ (e.tooltipDelay, 2147483647);
    EXPECT_EQ (processor->showTooltips->get(), false);

    click (toggle);
    EXPECT_EQ (e.tooltipDelay, 700);
    EXPECT_EQ (processor->showTooltips->get(), true);
}

TEST_F (EditorTest, ShowsTheVersionAndTheCurrentSlotWithoutSwitching)
{
    for (const bool slotB : { false, true })
    {
        processor->isPresetB->setValueNotifyingHost (slotB ? 1.0f : 0.0f);
        // Deep copies of both trees are taken, so any write made by opening the editor shows up in
        // the comparison.
        const auto treeA = processor->presetTreeA.createCopy();
        const auto treeB = processor->presetTreeB.createCopy();
        HostEars ears;
        // The listener is attached before the editor is created, so any host notification caused
        // by construction is caught.
        processor->addListener (&ears);

        openEditor();
        // Two parameter-timer ticks let the timer-driven refresh run before the display is
        // checked.
        ASSERT_TRUE (waitForTicks (2));

        EXPECT_EQ (bar().presetB->getToggleState(), slotB);
        EXPECT_EQ (bar().presetA->getToggleState(), ! slotB);
        EXPECT_EQ (editor->master->headerText->getText(), "v 1.0.1");
        // With nothing loaded, the preset button shows "Init".
        EXPECT_EQ (bar().presetSelect->getButtonText(), "Init");
        EXPECT_TRUE (processor->presetTreeA.isEquivalentTo (treeA));
        EXPECT_TRUE (processor->presetTreeB.isEquivalentTo (treeB));
        EXPECT_EQ (processor->isPresetB->get(), slotB);
        EXPECT_TRUE (ears.changes.empty()) << "opening sets nothing but the two qualities, which are private";

        // The listener is removed before `ears` goes out of scope at the end of the iteration, so
        // the processor keeps no pointer to it.
        processor->removeListener (&ears);
        closeEditor();
    }
}

TEST_F (EditorTest, FileErrorsOpenAModalWarningThatReturnDismisses)
{
    openEditor();
    EXPECT_EQ (editor->messageBox, nullptr) << "no errors, no box";
    closeEditor();

    const String errors = "Failed to access or create plugin specific subfolder.\r";
    // The error text stays set on the processor, so every later opening sees it.
    processor->fileErrorText = errors;

    for (int opening = 0; opening < 2; ++opening)
    {
        auto& e = openEditor();
        ASSERT_NE (e.messageBox, nullptr) << "each opening warns again";

        auto& box = *e.messageBox;
        EXPECT_EQ (box.getName(), "Lumora MX-318 - File Permissions Error");
        // The description is the box title, ". ", and then the stored text, carriage return
        // included.
        EXPECT_EQ (box.getDescription(), box.getName() + ". " + errors) << "the message, unchanged";
        EXPECT_EQ (box.getNumButtons(), 1);

        Array<TextButton*> buttons;

        // Only direct children of the box are searched for its buttons.
        for (auto* child : box.getChildren())
            if (auto* b = dynamic_cast<TextButton*> (child))
                buttons.add (b);

        ASSERT_EQ (buttons.size(), 1);
        EXPECT_EQ (buttons[0]->getButtonText(), "OK");
        EXPECT_TRUE (box.isOnDesktop());
        EXPECT_TRUE (box.isCurrentlyModal());
        EXPECT_EQ (Component::getCurrentlyModalComponent(), &box);

        // The editor is fully built and its timers run while the box is open.
        EXPECT_EQ (e.getWidth(), 1241);
        // Timers keep ticking while the modal box is open, so the warning does not stall the
        // editor.
        EXPECT_TRUE (waitForTicks (2));
        EXPECT_NE (e.messageBox, nullptr);

        // Return, as the window system delivers it to the box's window.
        ASSERT_NE (box.getPeer(), nullptr);
        // The key goes in through the box's native peer, the path a real key press takes. Return
        // activates the single OK button.
        EXPECT_TRUE (box.getPeer()->handleKeyPress (KeyPress (KeyPress::returnKey)));
        // The box closes asynchronously, so the test waits until the editor has cleared its
        // pointer.
        EXPECT_TRUE (pumpUntil ([&e] { return e.messageBox == nullptr; }));
        EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr);

        closeEditor();
    }

    // Closing the editor with the box still open takes the box with it.
    openEditor();
    ASSERT_NE (editor->messageBox, nullptr);
    // Destroying the editor destroys its box. The pump lets pending messages run before modality
    // is checked.
    closeEditor();
    pump (50);
    EXPECT_EQ (Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (processor->fileErrorText, errors) << "the editor never clears it";
}

TEST_F (EditorTest, EveryTextDrawsInTheUiTypefaceOnTheFirstAndTenthOpening)
{
    // The reference family name is taken once from the plug-in's look-and-feel. Every collected
    // text must end with it.
    const auto uiFamily = LookAndFeel_TirEuro().getTypefaceForFont (Font (12.0f))->getName();

    // This shows the hidden settings panel and puts a long preset name on the button, so their
    // text is drawn into the snapshot too.
    const auto showAll = [this]
    {
        settings().setVisible (true);
        settings().setEnabled (true);
        bar().presetSelect->setButtonText ("Acoustic Guitar");
        return editor->createComponentSnapshot (editor->getLocalBounds());
    };

    openEditor();
    const auto first = showAll();
    StringArray firstFaces;
    collectTypefaceNames (*editor, firstFaces);
    closeEditor();

    // Each entry reads "component name: typeface", so a failure names the component that drew in
    // the wrong face.
    for (auto& face : firstFaces)
        EXPECT_TRUE (face.endsWith (": " + uiFamily)) << face.toStdString();

    for (int opening = 2; opening <= 10; ++opening)
    {
        // Between editors the framework's own look is the default (or, with two editors open, once
        // the later one closes). Text drawn then pushes our faces out of the framework's small
        // typeface cache and leaves system faces under the names the editor asks for.
        ASSERT_EQ (dynamic_cast<LookAndFeel_TirEuro*> (&LookAndFeel::getDefaultLookAndFeel()), nullptr);

        // Twelve fonts under other names go through the framework's typeface cache between
        // openings, churning it as the comment above describes.
        for (int i = 0; i < 12; ++i)
            ASSERT_NE (Font ("Other face " + String (i), 12.0f, Font::plain).getTypefacePtr(), nullptr);

        // These checks confirm the churn worked: the default, a bold and a named font no longer
        // resolve to the UI face, so the editor must set its faces again when it opens.
        for (const auto& font : { Font (12.0f), Font (13.2f, Font::bold), Font ("Xolonium", "Regular", 12.0f) })
            ASSERT_NE (font.getTypefacePtr()->getName(), uiFamily);

        openEditor();

        // Only the tenth opening is inspected. Openings 2 to 9 repeat the churn so that its effect
        // builds up.
        if (opening == 10)
        {
            StringArray faces;
            collectTypefaceNames (*editor, faces);
            // The names and their order must match the first opening. Collection runs depth first
            // in child order, so the order is the same each time.
            EXPECT_EQ (faces.joinIntoString ("\n"), firstFaces.joinIntoString ("\n"));
            // The picture of the tenth opening must show no difference from the first one's.
            EXPECT_EQ (firstDifference (showAll(), first), "");
        }

        closeEditor();
    }
}

TEST_F (EditorTest, ClosesWithTheSettingsPanelShown)
{
    openEditor();
    settle();
    // The panel is opened the way a user opens it, through the headbar's settings button.
    click (*bar().settings);
    ASSERT_TRUE (settings().isVisible());

    // A SafePointer becomes null when its component is deleted, which shows the panel went with
    // the editor.
    Component::SafePointer<Component> panel (&settings());
    // The current and target values are both set to -6, so the meter is at rest.
    processor->gainReductionMeter.setCurrentAndTargetValue (-6.0f);

    closeEditor();
    EXPECT_EQ (panel, nullptr);

    // Nothing of the editor runs afterwards: the meter is not advanced by anyone.
    processor->gainReductionMeter.reset (5);
    // With a ramp of 5 steps toward -12, any call that advances the meter would move its current
    // value away from -6.
    processor->gainReductionMeter.setTargetValue (-12.0f);
    pump (150);
    // 150 ms is six periods of the 25 ms meter timer. If the value is still -6 after that, no
    // meter timer of the closed editor is running.
    EXPECT_FLOAT_EQ (processor->gainReductionMeter.getCurrentValue(), -6.0f);
}
