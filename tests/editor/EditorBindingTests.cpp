// The controls bound to their parameters in both directions, the settings panel, the quality
// change and the meters.

#include "tests/editor/EditorFixture.h"

#include "tests/common/ImageTestHelpers.h"

#include <BinaryData.h>

#include <cmath>
#include <thread>

using namespace juce;

namespace
{
// The rows are indexed in the same order as the editor's sliderList and sliderParamList, and the
// test pairs them by position.
struct SliderRow
{
    const char* control;
    const char* parameter;
    // A midpoint of 0 still goes through the skew formula in the test; for a range centred on 0 it
    // gives a skew of 1.
    double skewMidPoint; // NaN: linear travel
    bool popup;
    const char* tooltip;
};

// Rows marked with this value expect a skew factor of exactly 1.
constexpr double linear = std::numeric_limits<double>::quiet_NaN();

const SliderRow sliderRows[] = {
    { "inputGainKnob", "inputGain", 0, false, "Boost or trim input level in dB." },
    { "thresholdKnob", "threshold", 5.2, false, "Sets compressor input threshold in dB." },
    { "outputKnob", "outGain", 0, false, "Boost or trim output level in dB." },
    { "attackKnob", "attack", linear, true, "Variable attack time for the compressor from 2ms to 200ms." },
    { "releaseKnob", "release", linear, true, "Variable release time for the compressor from 10ms to 5S." },
    { "ratioKnob", "ratio", 5.5, false, "Sets ratio of compressor from 1:1 to 20:1." },
    { "makeUpGainKnob", "makeupGain", 3.5, false, "0 to +10dB variable gain on opto-compressor." },
    { "siderchainLFFrequencyKnob", "sidechainLFHz", 200, false, "Sweeps sidechain LF frequency in Hz." },
    { "siderchainHFFrequencyKnob", "sidechainHFHz", 2000, false, "Sweeps sidechain HF frequency in Hz." },
    { "sidechainLFGainKnob", "sidechainLFdB", linear, false,
      "Clockwise rotation raises the threshold and counter-clockwise lowers the threshold at the frequency set by "
      "the LF control directly below." },
    { "sidechainHFGainKnob", "sidechainHFdB", linear, false,
      "Clockwise rotation raises the threshold and counter-clockwise lowers the threshold at the frequency set by "
      "the HF control directly below." },
    { "eq001Slider", "gEQgain1", 0, true, "15 Hz, shelf (-24dB to +24dB)" },
    { "eq002Slider", "gEQgain2", 0, true, "125 Hz, peak-dip (-8dB to +8dB)" },
    { "eq003Slider", "gEQgain3", 0, true, "500 Hz, peak-dip (-4dB to +4dB)" },
    { "eq004Slider", "gEQgain4", 0, true, "2 kHz, peak-dip (-4dB to +4dB)" },
    { "eq005Slider", "gEQgain5", 0, true, "5 kHz, shelf (-10dB to +10dB)" },
    { "eq006Slider", "gEQgain6", 0, true, "32 kHz, shelf (-20dB to +20dB)" },
};

struct ButtonRow
{
    const char* control;
    const char* parameter;
    const char* tooltip;
};

// bypass and powerSwitch both bind pluginEnabled; the test checks that entries 7 to 9 are the
// bar's bypass and theme buttons and the front's power switch.
const ButtonRow buttonRows[] = {
    { "attackInSwitch", "gainPlus10Enabled", "Boosts input amp by +10dB for extra tube overdrive." },
    { "tspInSwitch", "tspEnabled",
      "Twin Signal Path Switch (in) swaps 3 tubes into the audio path from discrete Class A amps." },
    { "preEQSwitch", "eqIsPreComp", "Inserts the 6 band graphic EQ before the compressor." },
    { "sideChainInSwitch", "sidechainEnabled", "Inserts 2 band spectral EQ into compressor sidechain." },
    { "sideChainListenSwitch", "sidechainListen",
      "Switch (in) for 2 band spectral EQ into the audio path to monitor sidechain." },
    { "compressorInSwitch", "compressorEnabled", "Switch (in) engages compressor into signal path." },
    { "eqInSwitch", "gEQEnabled", "Switch (in) activates 6 band graphic EQ into audio path." },
    { "bypass", "pluginEnabled", "Internal bypass, latency compensated." },
    { "theme", "uiSkin", "Changes UI theme (silver or black.)" },
    { "powerSwitch", "pluginEnabled", "Internal bypass, latency compensated." },
};

// Builds a left-button event whose source component and originator are both c, with the event time
// and the mouse-down time both set to now. downAt is where a drag started, and a clicks value of 2
// makes it a double-click.
MouseEvent mouseEvent (Component& c, Point<float> at, Point<float> downAt, int clicks = 1, bool dragged = false)
{
    const auto now = Time::getCurrentTime();
    return MouseEvent (Desktop::getInstance().getMainMouseSource(), at, ModifierKeys (ModifierKeys::leftButtonModifier),
                       MouseInputSource::defaultPressure, MouseInputSource::defaultOrientation,
                       MouseInputSource::defaultRotation, MouseInputSource::defaultTiltX,
                       MouseInputSource::defaultTiltY, &c, &c, now, downAt, now, clicks, dragged);
}

// Gives an invalid Image when the drawable is null or is not a DrawableImage, which the lamp
// test's isValid check then catches.
Image imageOf (const Drawable* drawable)
{
    const auto* image = dynamic_cast<const DrawableImage*> (drawable);
    return image != nullptr ? image->getImage() : Image();
}

} // namespace

//==============================================================================
TEST_F (EditorTest, BindsTheTableInOrderWithRangesSkewsTooltipsAndPopups)
{
    auto& e = openEditor();
    ASSERT_EQ (e.sliderList.size(), 17);
    ASSERT_EQ (e.sliderParamList.size(), 17);
    ASSERT_EQ (e.buttonList.size(), 10);
    ASSERT_EQ (e.buttonParamList.size(), 10);

    for (int i = 0; i < 17; ++i)
    {
        const auto& row = sliderRows[i];
        auto& slider = *e.sliderList[i];
        auto& parameter = *e.sliderParamList[i];
        SCOPED_TRACE (row.control);

        EXPECT_EQ (slider.getName(), row.control);
        EXPECT_EQ (parameter.getName (64), row.parameter);
        EXPECT_EQ (slider.getMinimum(), (double) parameter.range.start);
        EXPECT_EQ (slider.getMaximum(), (double) parameter.range.end);
        EXPECT_EQ (slider.getInterval(), (double) parameter.range.interval);
        // Every control has the same drag sensitivity, so 300 px of drag covers the whole travel.
        EXPECT_EQ (slider.getMouseDragSensitivity(), 300);
        EXPECT_EQ (slider.getTooltip(), row.tooltip);

        // The factor log(0.5) / log((mid - min) / (max - min)) puts the midpoint at half the
        // travel, which proportionOfLengthToValue(0.5) checks below.
        const auto expectedSkew = std::isnan (row.skewMidPoint)
                                      ? 1.0
                                      : std::log (0.5)
                                            / std::log ((row.skewMidPoint - slider.getMinimum())
                                                        / (slider.getMaximum() - slider.getMinimum()));
        EXPECT_DOUBLE_EQ (slider.getSkewFactor(), expectedSkew);

        if (! std::isnan (row.skewMidPoint))
        {
            EXPECT_NEAR (slider.proportionOfLengthToValue (0.5), row.skewMidPoint, 1e-9);
        }

        // The popup is a child of the editor while dragging.
        slider.mouseDown (mouseEvent (slider, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
        bool popupShown = false;

        for (auto* child : e.getChildren())
            popupShown = popupShown || dynamic_cast<BubbleComponent*> (child) != nullptr;

        slider.mouseUp (mouseEvent (slider, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
        EXPECT_EQ (popupShown, row.popup);
    }

    for (int i = 0; i < 10; ++i)
    {
        const auto& row = buttonRows[i];
        SCOPED_TRACE (row.control);
        EXPECT_EQ (e.buttonList[i]->getName(), row.control);
        EXPECT_EQ (e.buttonParamList[i]->getName (64), row.parameter);
        EXPECT_TRUE (e.buttonList[i]->getClickingTogglesState());
        EXPECT_EQ (e.buttonList[i]->getTooltip(), row.tooltip);
    }

    EXPECT_EQ (e.buttonList[7], bar().bypass.get());
    EXPECT_EQ (e.buttonList[8], bar().theme.get());
    EXPECT_EQ (e.buttonList[9], front().powerSwitch.get());
}

TEST_F (EditorTest, ControlsShowDefaultsFromTheFirstTickWithFadersCentredAndTheNeedleAtZero)
{
    openEditor();
    ASSERT_TRUE (waitForTicks());

    for (auto* fader : { front().eq001Slider.get(), front().eq002Slider.get(), front().eq003Slider.get(),
                         front().eq004Slider.get(), front().eq005Slider.get(), front().eq006Slider.get() })
    {
        // 0 dB as the parameter holds it, a float a few ten-millionths of a decibel off.
        EXPECT_NEAR (fader->getValue(), 0.0, 1e-6) << fader->getName();
        // The faders sit at half their travel, which follows from their 0 dB default and a skew of
        // 1.
        EXPECT_NEAR (fader->valueToProportionOfLength (fader->getValue()), 0.5, 1e-6) << fader->getName();
    }

    EXPECT_NEAR (front().ratioKnob->getValue(), 5.5, 1e-5);
    EXPECT_EQ (front().vuMeterKnob->getValue(), 0.0);
    // No block has run yet: the levels are still the processor's initial 0 dB.
    EXPECT_EQ (front().levelMeterL->getValue(), 0.0);
    EXPECT_EQ (front().levelMeterR->getValue(), 0.0);
    EXPECT_TRUE (front().powerSwitch->getToggleState());
    EXPECT_TRUE (bar().bypass->getToggleState());
    EXPECT_FALSE (bar().theme->getToggleState());
}

TEST_F (EditorTest, HostAutomationReachesEveryControlWithinOneTickAndNothingGoesBack)
{
    auto& e = openEditor();
    ASSERT_TRUE (waitForTicks());

    // Records every parameter change and gesture that reaches the host, so the test can check that
    // the editor's write-back sends none.
    HostEars ears;
    processor->addListener (&ears);

    // The framework's client applies automation with setValue, which tells no listener. Each
    // parameter once, though pluginEnabled has two controls.
    for (auto* parameter : e.sliderParamList)
        static_cast<AudioProcessorParameter*> (parameter)->setValue (0.75f);

    Array<AudioProcessorParameter*> switches;

    // pluginEnabled appears twice in the list; flipping it twice would leave it where it was.
    for (auto* parameter : e.buttonParamList)
        switches.addIfNotAlreadyThere (parameter);

    for (auto* parameter : switches)
        parameter->setValue (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);

    ASSERT_TRUE (waitForTicks());

    // The slider snaps the parameter's float in double precision: equal but for float rounding.
    for (int i = 0; i < e.sliderList.size(); ++i)
        EXPECT_NEAR (e.sliderList[i]->getValue(), e.sliderParamList[i]->get(),
                     1e-6 * e.sliderParamList[i]->range.getRange().getLength())
            << e.sliderList[i]->getName();

    for (int i = 0; i < e.buttonList.size(); ++i)
        EXPECT_EQ (e.buttonList[i]->getToggleState(), e.buttonParamList[i]->get()) << e.buttonList[i]->getName();

    // Updating the controls from the timer must not send anything back to the host, neither a
    // change nor a gesture.
    EXPECT_TRUE (ears.changes.empty());
    EXPECT_TRUE (ears.gestures.empty());
    processor->removeListener (&ears);
}

TEST_F (EditorTest, DraggingAKnobSendsLinearValuesInsideOneGestureAndDoesNotJump)
{
    auto& e = openEditor();
    ASSERT_TRUE (waitForTicks());
    settle();

    auto& knob = *front().thresholdKnob;
    auto& parameter = *processor->threshold;
    const int index = parameter.getParameterIndex();

    HostEars ears;
    processor->addListener (&ears);

    // 30 px up moves a tenth of the skewed travel; the middle of the travel is 5.2 dB.
    knob.mouseDown (mouseEvent (knob, { 29.0f, 40.0f }, { 29.0f, 40.0f }));

    std::vector<double> shown;

    for (int step = 1; step <= 4; ++step)
    {
        // Each drag measures from the same down point at y = 40, so step n is 30·n px up, and four
        // steps come to 120 px, or four tenths of the travel.
        knob.mouseDrag (mouseEvent (knob, { 29.0f, 40.0f - 30.0f * (float) step }, { 29.0f, 40.0f }, 1, true));
        shown.push_back (knob.getValue());

        // The timer writes back what the drag has just set.
        e.timerCallback (Lumora318AudioProcessorEditor::parameterTimer);
        EXPECT_EQ (knob.getValue(), shown.back()) << step;
    }

    knob.mouseUp (mouseEvent (knob, { 29.0f, -80.0f }, { 29.0f, 40.0f }, 1, true));
    processor->removeListener (&ears);

    // One gesture begin (value 1) and one end (value 0), around the whole drag.
    ASSERT_EQ (ears.gestures.size(), 2u);
    EXPECT_EQ (ears.gestures.front().index, index);
    EXPECT_EQ (ears.gestures.front().value, 1.0f);
    EXPECT_EQ (ears.gestures.back().value, 0.0f);

    // The first change also marks the preset modified, a change of another parameter.
    std::vector<float> sent;

    // Changes to other parameters, such as the preset-modified flag, are left out of the count.
    for (const auto& change : ears.changes)
        if (change.index == index)
            sent.push_back (change.value);

    ASSERT_EQ (sent.size(), shown.size());

    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ (sent[i], parameter.convertTo0to1 ((float) shown[i])) << "linear, not skewed";

    // The skewed travel: from 0 dB a tenth of the way per 30 px, so the fourth step is well past
    // the middle (5.2 dB), which a linear travel would not reach.
    EXPECT_GT (shown.back(), 5.2);
    EXPECT_NEAR (parameter.get(), shown.back(), 1e-5);

    // The slot of the lit compare button holds the same normalised value.
    EXPECT_EQ ((double) processor->presetTreeA["threshold"], (double) parameter.convertTo0to1 ((float) shown.back()));
    // Only compare slot A is lit, so only its undo manager records the edit.
    EXPECT_TRUE (e.undoManagerA.canUndo());
    EXPECT_FALSE (e.undoManagerB.canUndo());
}

TEST_F (EditorTest, DoubleClickSetsTheDefaultAndTellsTheHost)
{
    // From a value the host restored before the editor opened, then from one set while it is open.
    for (const bool beforeOpening : { true, false })
    {
        SCOPED_TRACE (beforeOpening ? "set before opening" : "set while open");
        auto& ratio = static_cast<AudioProcessorParameter&> (*processor->ratio);
        const auto twelve = processor->ratio->convertTo0to1 (12.0f);

        // setValue tells no listener, as when a host restores state before the editor exists.
        if (beforeOpening)
            ratio.setValue (twelve);

        openEditor();
        ASSERT_TRUE (waitForTicks());

        if (! beforeOpening)
        {
            ratio.setValueNotifyingHost (twelve);
            ASSERT_TRUE (waitForTicks());
        }

        auto& knob = *front().ratioKnob;
        ASSERT_NEAR (knob.getValue(), 12.0, 1e-5);

        HostEars ears;
        processor->addListener (&ears);
        // Double-clicking resets the knob to its default of 5.5, with one change bracketed by a
        // begin and an end gesture.
        knob.mouseDoubleClick (mouseEvent (knob, { 29.0f, 29.0f }, { 29.0f, 29.0f }, 2));
        processor->removeListener (&ears);

        EXPECT_NEAR (processor->ratio->get(), 5.5f, 1e-5);
        ASSERT_EQ (ears.changes.size(), 1u);
        EXPECT_EQ (ears.changes[0].value, processor->ratio->convertTo0to1 (5.5f));
        EXPECT_EQ (ears.gestures.size(), 2u);
        // Closing the editor lets the next pass open a fresh one and see its first tick.
        closeEditor();
    }
}

TEST_F (EditorTest, BypassAndPowerSwitchStayInStepAndKeepThePreset)
{
    auto& e = openEditor();
    ASSERT_TRUE (waitForTicks());
    settle();

    for (auto* clicked :
         { static_cast<Button*> (bar().bypass.get()), static_cast<Button*> (front().powerSwitch.get()) })
    {
        HostEars ears;
        processor->addListener (&ears);
        const bool wasOn = processor->pluginEnabled->get();

        click (*clicked);
        processor->removeListener (&ears);

        EXPECT_EQ (processor->pluginEnabled->get(), ! wasOn) << clicked->getName();
        // The meter's visibility changes within the click itself, before any timer tick.
        EXPECT_EQ (front().vuMeterKnob->isVisible(), ! wasOn) << "the bypass look at once";
        EXPECT_EQ (ears.gestures.size(), 2u);
        ASSERT_EQ (ears.changes.size(), 1u);

        // One parameter tick brings the control that was not clicked into step with the new value.
        e.timerCallback (Lumora318AudioProcessorEditor::parameterTimer);
        EXPECT_EQ (bar().bypass->getToggleState(), ! wasOn);
        EXPECT_EQ (front().powerSwitch->getToggleState(), ! wasOn);

        // Switching the bypass does not mark the preset, so the label stays "Init".
        EXPECT_FALSE (processor->masterPresetModified->get());
        EXPECT_EQ (bar().presetSelect->getButtonText(), "Init");
    }
}

TEST_F (EditorTest, ThemeSwitchesTheSkinAtOnceAndMarksThePreset)
{
    openEditor();
    ASSERT_TRUE (waitForTicks());
    settle();
    ASSERT_TRUE (front().silverSkin.load());

    // The theme, unlike the bypass, counts as a preset change.
    click (*bar().theme);

    EXPECT_TRUE (processor->uiSkin->get());
    EXPECT_FALSE (front().silverSkin.load());
    EXPECT_TRUE (processor->masterPresetModified->get());
    EXPECT_EQ (bar().presetSelect->getButtonText(), "* Init");
    // Slot A stores the new skin as 1.
    EXPECT_EQ ((double) processor->presetTreeA["uiSkin"], 1.0);
}

TEST_F (EditorTest, SwitchesMarkThePresetOnlyAfterTheSettlingTime)
{
    auto& e = openEditor();
    ASSERT_TRUE (waitForTicks());

    // The click changes the value, but it comes within the first half second after the preset
    // load, so the preset is not marked.
    click (*front().compressorInSwitch);
    EXPECT_FALSE (processor->compressorEnabled->get());
    EXPECT_FALSE (processor->masterPresetModified->get()) << "within the first half second";

    // A value of 500 ms already counts as past the settling time.
    e.msSincePresetLoad = 500;
    click (*front().compressorInSwitch);
    EXPECT_TRUE (processor->compressorEnabled->get());
    EXPECT_TRUE (processor->masterPresetModified->get());
    EXPECT_EQ (bar().presetSelect->getButtonText(), "* Init");
    EXPECT_TRUE (Lumora318AudioProcessor::isFlagSet (processor->presetTreeA["masterPresetModified"]));

    // A further click must not add a second asterisk.
    click (*front().compressorInSwitch);
    EXPECT_EQ (bar().presetSelect->getButtonText(), "* Init") << "marked once";
}

TEST_F (EditorTest, GearShowsAndHidesTheSettingsAndSaveWritesThePreferences)
{
    openEditor();
    settle();
    auto& panel = settings();
    ASSERT_FALSE (panel.isVisible());
    ASSERT_FALSE (panel.isEnabled());

    click (*bar().settings);
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (panel.isEnabled());

    click (*bar().settings);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isEnabled());

    click (*bar().settings);
    // Tooltips are switched off through the host and the old file is deleted, so saving must write
    // a new file with the new value.
    processor->showTooltips->setValueNotifyingHost (0.0f);
    processor->prefsFile.deleteFile();

    click (*panel.SaveSettings);
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (panel.isEnabled());
    EXPECT_TRUE (processor->prefsFile.loadFileAsString().contains ("showTooltips=\"0\""));
}

TEST_F (EditorTest, OpeningShowsBothQualitiesWithoutRebuildingTheChain)
{
    openEditor();
    // Waits for two ticks, so the quality boxes have had time to be filled and any change would
    // have been applied.
    ASSERT_TRUE (waitForTicks (2));

    EXPECT_EQ (settings().oversamplingOnline->getSelectedId(), 2);
    EXPECT_EQ (settings().oversamplingOffline->getSelectedId(), 2);

    // Showing the stored qualities is no change: the audio runs on undisturbed.
    EXPECT_EQ (processor->prepares.load(), 0);
    EXPECT_EQ (processor->oversamplingOnline->get(), 2.0f);
    EXPECT_EQ (processor->oversamplingOffline->get(), 2.0f);
    EXPECT_EQ (settings().latency->getText(),
               "Realtime Latency: " + String (processor->getLatencySamples()) + " samples");
}

TEST_F (EditorTest, AQualityChangeRePreparesWhileNoBlockRunsAndShowsTheNewLatency)
{
    openEditor();
    ASSERT_TRUE (waitForTicks());
    settle();

    // An audio thread as the framework's client runs one: under the callback lock, and not while
    // the processor is suspended.
    std::atomic<bool> stop { false };
    // Runs blocks continually alongside the message thread, so a prepare that came while a block
    // was running would be counted.
    std::thread audio (
        [this, &stop]
        {
            AudioBuffer<float> buffer (2, 512);
            MidiBuffer midi;

            while (! stop)
            {
                // Holding the callback lock and skipping blocks while suspended mirrors how the
                // host's audio thread behaves.
                const ScopedLock lock (processor->getCallbackLock());

                if (! processor->isSuspended())
                {
                    buffer.clear();
                    processor->processBlock (buffer, midi);
                }
            }
        });

    struct Case
    {
        int id;
        int latency;
    };

    // A latency of -1 means it is not checked; quality 1 must give 0 samples. The last case
    // returns to the stored quality of 2.
    for (const auto& c : { Case { 3, -1 }, Case { 1, 0 }, Case { 2, -1 } })
    {
        const int preparesBefore = processor->prepares;
        settings().oversamplingOnline->setSelectedId (c.id, sendNotificationSync);

        EXPECT_EQ (processor->oversamplingOnline->get(), (float) c.id);
        // Each change of selection leads to exactly one prepare, made while the processor is
        // suspended and then resumed.
        EXPECT_EQ (processor->prepares.load(), preparesBefore + 1);
        EXPECT_TRUE (processor->preparedWhileSuspended.load());
        EXPECT_FALSE (processor->isSuspended());

        if (c.latency >= 0)
        {
            EXPECT_EQ (processor->getLatencySamples(), c.latency);
        }

        EXPECT_EQ (settings().latency->getText(),
                   "Realtime Latency: " + String (processor->getLatencySamples()) + " samples");
    }

    const int blocksBefore = processor->blocks;
    // Blocks must run again after the last change, which shows that processing has resumed.
    EXPECT_TRUE (pumpUntil ([this, blocksBefore] { return processor->blocks > blocksBefore; })) << "processing resumed";
    stop = true;
    audio.join();

    // No block may run while a prepare is in progress.
    EXPECT_EQ (processor->blocksWhilePreparing.load(), 0);
    EXPECT_FALSE (processor->masterPresetModified->get()) << "a quality is no part of a preset";
}

TEST_F (EditorTest, TheLampLightsBelowATenthOfADecibel)
{
    auto& e = openEditor();
    const auto lampOn = ImageCache::getFromMemory (BinaryData::grLampOn_png, BinaryData::grLampOn_pngSize);
    const auto lampOff = ImageCache::getFromMemory (BinaryData::grLampOff_png, BinaryData::grLampOff_pngSize);

    struct Case
    {
        float reduction;
        bool lit;
    };

    // The lamp lights only when the reduction is strictly below -0.1 dB. The final -0.1 checks
    // that a lit lamp goes out again.
    for (const auto& c : { Case { -0.1f, false }, Case { -0.11f, true }, Case { 0.0f, false }, Case { -12.0f, true },
                           Case { -0.1f, false } })
    {
        processor->gainReductionMeter.setCurrentAndTargetValue (c.reduction);
        e.timerCallback (Lumora318AudioProcessorEditor::meterTimer);
        const auto shown = imageOf (front().gainReductionLamp.get());
        ASSERT_TRUE (shown.isValid()) << c.reduction;
        EXPECT_EQ (firstDifference (shown, c.lit ? lampOn : lampOff), "") << c.reduction;
    }
}

TEST_F (EditorTest, MetersAreHeldInTheirRangesAndSnappedToTheirSteps)
{
    auto& e = openEditor();

    struct Case
    {
        float reduction, left, right;
        double needle, meterLeft, meterRight;
    };

    // Needle values are rounded to 0.1 and held to -20…3, and meter values are rounded to 1 and
    // held to -30…30. For example, -3.14 gives -3.1, 12.6 gives 13, -25 gives -20, and -29.6 gives
    // -30.
    const Case cases[] = {
        { -3.14f, -6.4f, 12.6f, -3.1, -6.0, 13.0 },
        { -25.0f, -100.0f, 40.0f, -20.0, -30.0, 30.0 },
        { 5.0f, 0.0f, -29.6f, 3.0, 0.0, -30.0 },
    };

    for (const auto& c : cases)
    {
        processor->gainReductionMeter.setCurrentAndTargetValue (c.reduction);
        processor->outputLevelLeft = c.left;
        processor->outputLevelRight = c.right;
        e.timerCallback (Lumora318AudioProcessorEditor::meterTimer);

        EXPECT_NEAR (front().vuMeterKnob->getValue(), c.needle, 1e-9) << c.reduction;
        EXPECT_EQ (front().levelMeterL->getValue(), c.meterLeft) << c.left;
        EXPECT_EQ (front().levelMeterR->getValue(), c.meterRight) << c.right;
    }

    // The needle takes no input, but it keeps full alpha, so it is not drawn dimmed.
    EXPECT_FALSE (front().vuMeterKnob->isEnabled());
    EXPECT_EQ (front().vuMeterKnob->getAlpha(), 1.0f);
}

TEST_F (EditorTest, EachMeterTickAdvancesTheReductionSmoothingOneStep)
{
    auto& e = openEditor();
    auto& meter = processor->gainReductionMeter;
    // A ramp of 5 steps from 0 to -10 dB; each meter tick takes one step, so tick n shows -2n.
    meter.reset (5);
    meter.setCurrentAndTargetValue (0.0f);
    meter.setTargetValue (-10.0f);

    for (int tick = 1; tick <= 5; ++tick)
    {
        e.timerCallback (Lumora318AudioProcessorEditor::meterTimer);
        EXPECT_NEAR (front().vuMeterKnob->getValue(), -2.0 * tick, 1e-6) << tick;
    }

    // After five ticks the ramp has reached its target and stopped.
    EXPECT_FALSE (meter.isSmoothing());
}
