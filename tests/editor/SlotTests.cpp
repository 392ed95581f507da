// The A/B compare slots, end to end through clicks on the real buttons, and the slots under a
// host that saves and restores the state on another thread.

#include "tests/editor/PresetFixture.h"

#include <thread>

using namespace juce;

// Fixture for the A/B compare tests, adding three helpers to PresetTest. Most tests call
// openSettled before clicking a compare button, because a click inside the editor's first half
// second only lights the button; EarlyClicksSwitchNothing checks that case.
class SlotTest : public PresetTest
{
protected:
    // Opened and past the half second in which the compare buttons switch nothing.
    void openSettled()
    {
        openEditor();
        // The tests count on ten ticks to carry them past that half second. Fewer ticks would
        // leave the clicks lighting buttons without switching slots.
        tick (10);
    }

    // The synchronous notification runs the knob's listeners before setValue returns. The slot
    // tree and the processor therefore already hold the new threshold when the next check runs.
    void turnThreshold (double dB) { front().thresholdKnob->setValue (dB, sendNotificationSync); }

    // This reads the processor's own slot flag rather than the buttons, which can disagree: B can
    // be lit while the slot is still A.
    bool onB() { return processor->isPresetB->get(); }
};

//==============================================================================
TEST_F (SlotTest, AFreshInstanceComparesTwoDefaultsWithALitAAndInit)
{
    openSettled();
    EXPECT_TRUE (bar().presetA->getToggleState());
    EXPECT_FALSE (bar().presetB->getToggleState());
    EXPECT_EQ (shownName(), "Init");
    // Both slots start as equivalent trees, so the A to B to A round trip below must leave every
    // parameter value as it was.
    EXPECT_TRUE (processor->presetTreeA.isEquivalentTo (processor->presetTreeB));

    const auto before = parameterValues (*processor);
    click (*bar().presetB);
    EXPECT_TRUE (onB());
    EXPECT_EQ (shownName(), "Init");
    click (*bar().presetA);
    EXPECT_FALSE (onB());
    EXPECT_EQ (parameterValues (*processor), before);
    EXPECT_FALSE (processor->masterPresetModified->get()) << "comparing changes no preset";
}

TEST_F (SlotTest, TheHostHearsTheValuesASwitchBrings)
{
    openSettled();
    turnThreshold (9.0);
    // The normalised value after the turn; the host must hear something other than this once B's
    // settings arrive.
    const auto turned = normalised ("threshold");

    // The listener is attached only around the click, so it records just the changes that the
    // switch itself reports to the host.
    HostEars ears;
    processor->addListener (&ears);
    click (*bar().presetB);
    processor->removeListener (&ears);

    std::map<int, float> heard;

    // Keeping the last value per index means a parameter reported several times counts only with
    // its final value.
    for (const auto& change : ears.changes)
        heard[change.index] = change.value;

    // A map's count is 0 or 1, so this asserts that the threshold was reported at all before its
    // value is read.
    ASSERT_EQ (heard.count (processor->threshold->getParameterIndex()), 1u);
    EXPECT_NE (heard[processor->threshold->getParameterIndex()], turned);
    EXPECT_FLOAT_EQ (heard[processor->threshold->getParameterIndex()], normalised ("threshold"));
}

TEST_F (SlotTest, APresetInAComesBackWithItsOwnNameAfterAVisitToB)
{
    const auto mastering = processor->pluginFolder.getChildFile ("Lumora/Mastering.xml");
    // The name is read straight from the file's presetName attribute so it can be compared after
    // the round trip.
    const auto ownName = Lumora318AudioProcessor::readXmlDocument (mastering)->getStringAttribute ("presetName");

    openSettled();
    editor->loadPreset (mastering);
    const auto loaded = parameterValues (*processor);
    EXPECT_EQ (shownName(), "Mastering");

    click (*bar().presetB);
    EXPECT_EQ (shownName(), "Init");
    // B holds defaults, so at least one value must differ from the loaded preset.
    EXPECT_NE (parameterValues (*processor), loaded);
    EXPECT_FLOAT_EQ (normalised ("threshold"), processor->threshold->convertTo0to1 (0.0f)) << "B's default";

    click (*bar().presetA);
    EXPECT_EQ (parameterValues (*processor)["threshold"], loaded.at ("threshold"));
    EXPECT_EQ (shownName(), ownName) << "the slot's name, not the file's";
}

TEST_F (SlotTest, TheMarkerTravelsWithItsSlotAlsoThroughAHostSave)
{
    const auto preset = writePreset (processor->pluginFolder.getChildFile ("Kick.xml"), {});

    openSettled();
    editor->loadPreset (preset);
    tick (10);
    // Turning a knob after the load marks the preset as modified, which shows as the "* " prefix
    // checked next.
    turnThreshold (4.0);
    ASSERT_EQ (shownName(), "* Kick");

    click (*bar().presetB);
    EXPECT_EQ (shownName(), "Init");
    click (*bar().presetA);
    EXPECT_EQ (shownName(), "* Kick");

    // The host saves the project: the slot becomes the document's text, "1.0" for the flag.
    MemoryBlock chunk;
    processor->getStateInformation (chunk);
    // The check is on the text form the save left in slot A, not on a boolean.
    EXPECT_EQ (processor->presetTreeA["masterPresetModified"].toString(), "1.0");

    click (*bar().presetB);
    click (*bar().presetA);
    // After the save, a round trip must still read the "1.0" text as set and show the marker.
    EXPECT_EQ (shownName(), "* Kick");
}

TEST_F (SlotTest, AReopenedEditorShowsWhatTheCurrentSlotHolds)
{
    const auto mine = writePreset (processor->pluginFolder.getChildFile ("Mine.xml"), { { "threshold", 0.25f } });
    const auto other = writePreset (processor->pluginFolder.getChildFile ("Other.xml"), { { "threshold", 0.75f } });

    // Each row gives an action and the state the editor must show after it has been closed and
    // opened again.
    struct Step
    {
        const char* what;
        std::function<void()> act; // half a second after the editor opened again
        bool onB;
        const char* shown;
    };

    // The rows run in order and each builds on the ones before. For example, "a switch back to A"
    // expects "* Mine" because A was loaded with Mine and then changed earlier in the sequence.
    const Step steps[] = {
        { "a fresh instance", [] {}, false, "Init" },
        { "a load on A", [&] { editor->loadPreset (mine); }, false, "Mine" },
        { "a change on A", [&] { turnThreshold (-6.0); }, false, "* Mine" },
        { "a switch to B", [&] { click (*bar().presetB); }, true, "Init" },
        { "a load on B", [&] { editor->loadPreset (other); }, true, "Other" },
        { "a change on B", [&] { turnThreshold (-3.0); }, true, "* Other" },
        { "a switch back to A", [&] { click (*bar().presetA); }, false, "* Mine" },
    };

    openEditor();

    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // The editor was just opened, either by the first openEditor call or by the reopening at
        // the end of the previous row, so this tick puts every action past the early-click window.
        tick (10);
        step.act();
        closeEditor();
        // A newly opened editor has only the processor's state to go on when it rebuilds the name
        // and the lit button.
        openEditor();

        EXPECT_EQ (shownName(), String (step.shown));
        EXPECT_EQ (bar().presetA->getToggleState(), ! step.onB);
        EXPECT_EQ (bar().presetB->getToggleState(), step.onB);
    }
}

TEST_F (SlotTest, CopyMakesTheOtherSlotEqualWithItsFileAndTheArrowsStepFromThere)
{
    const auto root = folder ("copy");
    // A folder holding only these two presets makes the arrow order certain: 1st, then 2nd.
    processor->pluginFolder = root;
    const auto first = writePreset (root.getChildFile ("1st.xml"), { { "ratio", 0.2f } });
    writePreset (root.getChildFile ("2nd.xml"), { { "ratio", 0.4f } });

    openSettled();
    editor->loadPreset (first);
    const auto slotA = processor->presetTreeA.createCopy();
    const auto values = parameterValues (*processor);

    // Copy gives B both A's tree and A's file. The processor stays on A, so nothing shown changes,
    // and the step goes into B's undo manager.
    click (*bar().presetCopy);
    EXPECT_TRUE (processor->presetTreeB.isEquivalentTo (slotA));
    EXPECT_EQ (processor->presetFilePath[1], first);
    EXPECT_EQ (shownName(), "1st") << "nothing shown changes";
    EXPECT_FALSE (processor->masterPresetModified->get());
    EXPECT_TRUE (editor->undoManagerB.canUndo());

    click (*bar().presetB);
    EXPECT_EQ (parameterValues (*processor), values);
    EXPECT_EQ (shownName(), "1st");

    // The arrow steps from B's file, 1st, to 2nd. Only B's path moves; A's stays on first.
    click (*bar().presetNext);
    EXPECT_EQ (shownName(), "2nd");
    EXPECT_FLOAT_EQ (normalised ("ratio"), 0.4f);
    EXPECT_EQ (processor->presetFilePath[0], first) << "A keeps its own file";
}

TEST_F (SlotTest, ClickingTheLitButtonReloadsItsSlotAndHostAutomationIsNotKept)
{
    openSettled();
    turnThreshold (3.0);
    const auto turned = normalised ("threshold");

    // The host automates the ratio: no slot records it.
    processor->ratio->setValueNotifyingHost (0.9f);

    // Clicking the lit A reloads A's tree. The editor's threshold turn was written into the slot,
    // but the host's ratio automation was not.
    click (*bar().presetA);
    EXPECT_FALSE (onB());
    EXPECT_NE (normalised ("ratio"), 0.9f) << "reloaded from the slot";
    EXPECT_EQ (normalised ("threshold"), turned) << "the editor's change was recorded";

    // The same must hold across a full switch away and back.
    processor->ratio->setValueNotifyingHost (0.9f);
    click (*bar().presetB);
    click (*bar().presetA);
    EXPECT_NE (normalised ("ratio"), 0.9f);
    EXPECT_EQ (normalised ("threshold"), turned);
}

TEST_F (SlotTest, EarlyClicksSwitchNothingAndControlWritesFollowTheLitButton)
{
    // No settling here, so the click below lands inside the early window.
    openEditor();
    click (*bar().presetB);

    // Within the first half second the slot stays A, though B is lit.
    EXPECT_TRUE (bar().presetB->getToggleState());
    EXPECT_FALSE (onB());
    EXPECT_EQ (shownName(), "Init");

    const auto slotA = processor->presetTreeA.toXmlString();
    // The write follows the lit button. It lands in B's tree and B's undo manager, while A's tree
    // and A's undo manager stay untouched.
    turnThreshold (2.0);
    EXPECT_EQ (processor->presetTreeA.toXmlString(), slotA);
    EXPECT_EQ ((double) processor->presetTreeB["threshold"], (double) normalised ("threshold"));
    EXPECT_TRUE (editor->undoManagerB.canUndo());
    EXPECT_FALSE (editor->undoManagerA.canUndo());
}

TEST_F (SlotTest, AProjectSavedOnBReopensWithItsSettingsInA)
{
    openSettled();
    click (*bar().presetB);
    turnThreshold (7.0);
    MemoryBlock project;
    // The project is saved while B is current and holds a turned threshold.
    processor->getStateInformation (project);
    const auto saved = parameterValues (*processor);
    closeEditor();

    // A fresh processor, as a host would create when it reopens the project.
    processor = std::make_unique<ObservedProcessor>();
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->setStateInformation (project.getData(), (int) project.getSize());
    // B's tree as the restore left it, before any editor exists, to show that opening the editor
    // does not alter it.
    const auto defaults = processor->presetTreeB.toXmlString();

    openSettled();
    EXPECT_TRUE (bar().presetA->getToggleState());
    EXPECT_FALSE (onB());
    // The saved settings come back in A, and both slots lose their files.
    EXPECT_EQ (parameterValues (*processor), saved);
    EXPECT_EQ (processor->presetTreeB.toXmlString(), defaults);
    EXPECT_EQ (processor->presetFilePath[0], File());
    EXPECT_EQ (processor->presetFilePath[1], File());
}

TEST_F (SlotTest, ASlotWithoutATreeShowsInitAndChangesNothingButTheSlot)
{
    openSettled();
    // An invalid tree in B.
    processor->presetTreeB = ValueTree();
    const auto before = parameterValues (*processor);

    // Stderr is captured so the diagnostic printed by the switch can be searched.
    testing::internal::CaptureStderr();
    click (*bar().presetB);
    const auto diagnostics = testing::internal::GetCapturedStderr();

    // The slot flag still flips, but the parameters and the shown name stay where they were.
    EXPECT_TRUE (onB());
    EXPECT_EQ (shownName(), "Init");
    EXPECT_EQ (parameterValues (*processor), before);
    EXPECT_NE (diagnostics.find ("Preset A XML is null\n"), std::string::npos) << diagnostics;
}

namespace
{
// A host that saves the state on a thread of its own, again and again until it goes, and
// restores each saved state at once if asked to.
class BusyHost
{
public:
    // The thread starts in the initialiser list and loops until stop is set. Each round saves the
    // state, restores that same state if asked, and counts itself.
    BusyHost (AudioProcessor& p, bool restores)
        : thread (
            [this, &p, restores]
            {
                while (! stop)
                {
                    MemoryBlock chunk;
                    p.getStateInformation (chunk);

                    if (restores)
                        p.setStateInformation (chunk.getData(), (int) chunk.getSize());

                    ++rounds;
                }
            })
    {
    }

    ~BusyHost()
    {
        // The loop checks stop only between rounds, so join waits for the current save or restore
        // to finish.
        stop = true;
        thread.join();
    }

    // Both counters are atomics because the host thread and the test thread use them at once.
    std::atomic<bool> stop { false };
    std::atomic<int> rounds { 0 };

private:
    // Members are built in declaration order. Declaring the thread last means stop and rounds
    // already exist when its loop first reads them.
    std::thread thread;
};
} // namespace

TEST_F (SlotTest, AHostSavingAndRestoringOnItsOwnThreadNeverCorruptsTheSlots)
{
    openSettled();

    // Each slot keeps the threshold on its own side of 0 dB, so a slot that ever took the other's
    // settings shows. (A host that restores what it saved a moment ago may of course put one
    // slot's settings into the other, which is current by then; that host comes below.)
    const auto slotThreshold = [this] (const ValueTree& tree)
    { return processor->threshold->convertFrom0to1 ((float) (double) tree["threshold"]); };

    turnThreshold (-6.0);
    click (*bar().presetB);
    // A now sits at -6 dB and B at +6 dB.
    turnThreshold (6.0);

    // Stderr stays captured for both busy runs and is discarded unread at the end.
    testing::internal::CaptureStderr();

    {
        BusyHost host (*processor, false);

        // Even values of i select A and odd values select B, giving 100 switches each way.
        for (int i = 0; i < 200; ++i)
        {
            // Radio clicks, as the mouse gives them: the other button first, then this one.
            const bool toB = i % 2 == 1;
            (toB ? bar().presetB : bar().presetA)->setToggleState (true, sendNotificationSync);

            // The slot switched to brings its own settings.
            EXPECT_EQ (processor->threshold->get() > 0.0f, toB) << i;

            // i % 9 runs from 0 to 8, so B gets 2 to 10 dB and A gets -12 to -4 dB. Each slot
            // therefore stays on its own side of 0 dB.
            turnThreshold ((toB ? 2.0 : -12.0) + (double) (i % 9));
            // The EQ slider moves through -4 to 3, adding writes that do not touch the threshold.
            front().eq003Slider->setValue ((double) (i % 8) - 4.0, sendNotificationSync);

            // Holding stateLock keeps the host thread out of a save while both trees are read.
            const ScopedLock lock (processor->stateLock);
            EXPECT_GT (slotThreshold (processor->presetTreeB), 0.0f) << i;
            EXPECT_LT (slotThreshold (processor->presetTreeA), 0.0f) << i;
        }

        // At least one save must have run alongside the clicks, or the test proves nothing.
        EXPECT_GT (host.rounds.load(), 0);
    }

    // A save torn by a concurrent switch would show here as a missing tree, a wrong type, a
    // property count other than 30, or child trees.
    for (const auto* tree : { &processor->presetTreeA, &processor->presetTreeB })
    {
        ASSERT_TRUE (tree->isValid());
        EXPECT_TRUE (tree->hasType ("LUMORA318SETTINGS"));
        EXPECT_EQ (tree->getNumProperties(), 30) << tree->toXmlString();
        EXPECT_EQ (tree->getNumChildren(), 0);
    }

    // Switches, knobs, loads and copies under a host that also restores: the trees stay whole,
    // and the state still goes round whole.
    {
        BusyHost host (*processor, true);

        for (int i = 0; i < 200; ++i)
        {
            (i % 2 == 0 ? bar().presetB : bar().presetA)->setToggleState (true, sendNotificationSync);
            // Thresholds here run from -10 to 9 dB and cross 0, because a restoring host may mix
            // the slots.
            turnThreshold ((double) (i % 20) - 10.0);
            editor->buttonClicked (bar().presetCopy.get());

            // Every tenth round also loads Init.xml, so loads overlap the saves too.
            if (i % 10 == 0)
                editor->loadPreset (processor->pluginFolder.getChildFile ("Init.xml"));
        }

        EXPECT_GT (host.rounds.load(), 0);
    }

    for (const auto* tree : { &processor->presetTreeA, &processor->presetTreeB })
    {
        ASSERT_TRUE (tree->isValid());
        EXPECT_EQ (tree->getNumProperties(), 30) << tree->toXmlString();
        EXPECT_EQ (tree->getNumChildren(), 0);
    }

    testing::internal::GetCapturedStderr();

    MemoryBlock after;
    processor->getStateInformation (after);
    auto restored = std::make_unique<Lumora318AudioProcessor>();
    restored->setStateInformation (after.getData(), (int) after.getSize());
    // The final state must carry every parameter value into a new processor.
    EXPECT_EQ (parameterValues (*restored), parameterValues (*processor));
}
