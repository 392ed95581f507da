#include "plugin/PluginEditor.h"
#include "plugin/PluginProcessor.h"
#include "ui/TirWidget.h"

#include <BinaryData.h>

#include <iostream>

using namespace juce;

namespace
{
constexpr float lampThresholdDb = -0.1f;

// Where the front panel draws the gain-reduction lamp.
const Rectangle<int> lampArea { 313, 104, 40, 40 };

const char* const offlineUnsupportedTip =
    "Your host does NOT refresh latency compensation values when running offline. "
    "Offline renders will use the online rate, to ensure that rendered tracks are phase aligned.";
} // namespace

//==============================================================================
Lumora318AudioProcessorEditor::Lumora318AudioProcessorEditor (Lumora318AudioProcessor& p)
    : AudioProcessorEditor (p), audioProcessor (p)
{
    master = std::make_unique<PluginUIMaster>();
    addAndMakeVisible (master.get());

    openGLContext.attachTo (*this);

    auto& front = *master->frontPanel;
    auto& bar = *master->headbar;
    auto& settings = *master->geekTweaks;
    auto& ap = audioProcessor;

    // The binding table: sliders first, then switches, each list in this order for good.
    const auto bindSlider =
        [this] (Slider& slider, AudioParameterFloat* parameter, double skewMidPoint, bool popup, const char* tooltip)
    {
        TirWidget::addWidget (slider, *parameter, this, sliderList, sliderParamList, tooltip, popup);

        // The parameters stay linear; only the control's travel is bent around this value.
        if (! std::isnan (skewMidPoint))
            slider.setSkewFactorFromMidPoint (skewMidPoint);
    };

    constexpr auto linear = std::numeric_limits<double>::quiet_NaN();

    bindSlider (*front.inputGainKnob, ap.inputGain, 0.0, false, "Boost or trim input level in dB.");
    bindSlider (*front.thresholdKnob, ap.threshold, 5.2, false, "Sets compressor input threshold in dB.");
    bindSlider (*front.outputKnob, ap.outGain, 0.0, false, "Boost or trim output level in dB.");
    bindSlider (*front.attackKnob, ap.attack, linear, true,
                "Variable attack time for the compressor from 2ms to 200ms.");
    bindSlider (*front.releaseKnob, ap.release, linear, true,
                "Variable release time for the compressor from 10ms to 5S.");
    bindSlider (*front.ratioKnob, ap.ratio, 5.5, false, "Sets ratio of compressor from 1:1 to 20:1.");
    bindSlider (*front.makeUpGainKnob, ap.makeupGain, 3.5, false, "0 to +10dB variable gain on opto-compressor.");
    bindSlider (*front.siderchainLFFrequencyKnob, ap.sidechainLFHz, 200.0, false,
                "Sweeps sidechain LF frequency in Hz.");
    bindSlider (*front.siderchainHFFrequencyKnob, ap.sidechainHFHz, 2000.0, false,
                "Sweeps sidechain HF frequency in Hz.");
    bindSlider (*front.sidechainLFGainKnob, ap.sidechainLFdB, linear, false,
                "Clockwise rotation raises the threshold and counter-clockwise lowers the threshold at the "
                "frequency set by the LF control directly below.");
    bindSlider (*front.sidechainHFGainKnob, ap.sidechainHFdB, linear, false,
                "Clockwise rotation raises the threshold and counter-clockwise lowers the threshold at the "
                "frequency set by the HF control directly below.");
    bindSlider (*front.eq001Slider, ap.gEQgain1, 0.0, true, "15 Hz, shelf (-24dB to +24dB)");
    bindSlider (*front.eq002Slider, ap.gEQgain2, 0.0, true, "125 Hz, peak-dip (-8dB to +8dB)");
    bindSlider (*front.eq003Slider, ap.gEQgain3, 0.0, true, "500 Hz, peak-dip (-4dB to +4dB)");
    bindSlider (*front.eq004Slider, ap.gEQgain4, 0.0, true, "2 kHz, peak-dip (-4dB to +4dB)");
    bindSlider (*front.eq005Slider, ap.gEQgain5, 0.0, true, "5 kHz, shelf (-10dB to +10dB)");
    bindSlider (*front.eq006Slider, ap.gEQgain6, 0.0, true, "32 kHz, shelf (-20dB to +20dB)");

    const auto bindButton = [this] (Button& button, AudioParameterBool* parameter, const char* tooltip)
    { TirWidget::addWidget (button, *parameter, this, buttonList, buttonParamList, tooltip); };

    bindButton (*front.attackInSwitch, ap.gainPlus10Enabled, "Boosts input amp by +10dB for extra tube overdrive.");
    bindButton (*front.tspInSwitch, ap.tspEnabled,
                "Twin Signal Path Switch (in) swaps 3 tubes into the audio path from discrete Class A amps.");
    bindButton (*front.preEQSwitch, ap.eqIsPreComp, "Inserts the 6 band graphic EQ before the compressor.");
    bindButton (*front.sideChainInSwitch, ap.sidechainEnabled, "Inserts 2 band spectral EQ into compressor sidechain.");
    bindButton (*front.sideChainListenSwitch, ap.sidechainListen,
                "Switch (in) for 2 band spectral EQ into the audio path to monitor sidechain.");
    bindButton (*front.compressorInSwitch, ap.compressorEnabled, "Switch (in) engages compressor into signal path.");
    bindButton (*front.eqInSwitch, ap.gEQEnabled, "Switch (in) activates 6 band graphic EQ into audio path.");
    bindButton (*bar.bypass, ap.pluginEnabled, "Internal bypass, latency compensated.");
    bindButton (*bar.theme, ap.uiSkin, "Changes UI theme (silver or black.)");
    bindButton (*front.powerSwitch, ap.pluginEnabled, "Internal bypass, latency compensated.");

    for (Button* button : std::initializer_list<Button*> {
             bar.presetSelect.get(), bar.presetA.get(), bar.presetB.get(), bar.presetCopy.get(), bar.presetNext.get(),
             bar.presetPrevious.get(), bar.settings.get(), settings.SaveSettings.get(), settings.showTooltips.get() })
        button->addListener (this);

    settings.oversamplingOnline->addListener (this);
    settings.oversamplingOffline->addListener (this);

    // Displays, bound to nothing: the meter timer feeds them.
    front.vuMeterKnob->setRange (-20.0, 3.0, 0.1);
    front.vuMeterKnob->setSkewFactorFromMidPoint (-1.8);
    front.vuMeterKnob->setEnabled (false);
    front.vuMeterKnob->setAlpha (1.0f);

    for (auto* meter : { front.levelMeterL.get(), front.levelMeterR.get() })
    {
        meter->setRange (-30.0, 30.0, 1.0);
        meter->setSkewFactorFromMidPoint (-3.0);
    }

    const bool tooltipsOn = ap.showTooltips->get();
    settings.showTooltips->setToggleState (tooltipsOn, dontSendNotification);
    setTooltipDelay (tooltipsOn ? tooltipDelayMs : tooltipsOffDelayMs);

    // These hosts keep the latency they saw online when rendering offline, so an offline quality
    // of its own would misalign the render.
    if (ap.hostType == PluginHostType::AppleLogic || ap.hostType == PluginHostType::AvidProTools)
    {
        settings.oversamplingOffline->setEnabled (false);
        settings.osOfflineLabel->setText (translate ("Offline Unsupported"), dontSendNotification);
        settings.oversamplingOffline->setTooltip (translate (offlineUnsupportedTip));
        settings.osOnlineLabel->setText (translate ("Online"), dontSendNotification);
    }

    settings.setVisible (false);
    settings.setEnabled (false);

    askForPresetFile = [this] (const File& start, std::function<void (const File&)> chosen)
    { launchPresetFileChooser (start, std::move (chosen)); };

    populatePresetBrowser();

    timerStepMs = 50;
    startTimer (parameterTimer, 50);
    startTimer (meterTimer, 25);

    // Silently, so that no slot switch runs.
    (ap.isPresetB->get() ? bar.presetB : bar.presetA)->setToggleState (true, dontSendNotification);

    master->headerText->setText ("v " + String (JucePlugin_VersionString), dontSendNotification);

    lampOnImage = ImageCache::getFromMemory (BinaryData::grLampOn_png, BinaryData::grLampOn_pngSize);
    lampOffImage = ImageCache::getFromMemory (BinaryData::grLampOff_png, BinaryData::grLampOff_pngSize);

    if (ap.fileErrorText.isNotEmpty())
        showMessageBox ("Lumora MX-318 - File Permissions Error", ap.fileErrorText);

    nativeWidth = master->getWidth();
    nativeHeight = master->getHeight();

    setResizable (true, true);

    // Read once: the largest window the main screen can show.
    auto maximum = Rectangle<int> (std::numeric_limits<int>::max(), std::numeric_limits<int>::max());

    if (const auto* display = Desktop::getInstance().getDisplays().getPrimaryDisplay())
        maximum = display->userArea;

    // A screen smaller than the panel still lets the window grow from its smallest size.
    setResizeLimits (nativeWidth, nativeHeight, jmax (nativeWidth, maximum.getWidth()),
                     jmax (nativeHeight, maximum.getHeight()));
    getConstrainer()->setFixedAspectRatio ((double) ((float) nativeWidth / (float) nativeHeight));

    // As remembered, even beyond the limits; a damaged remembered size of nothing opens at the
    // smallest size instead of a window that cannot be seen or grabbed.
    if (ap.uiWidth > 0 && ap.uiHeight > 0)
        setSize (ap.uiWidth, ap.uiHeight);
    else
        setSize (nativeWidth, nativeHeight);

    constructed = true;
}

Lumora318AudioProcessorEditor::~Lumora318AudioProcessorEditor()
{
    messageBox = nullptr;
    fileChooser = nullptr;
    master = nullptr;
    openGLContext.detach();
}

//==============================================================================
void Lumora318AudioProcessorEditor::paint (Graphics& g)
{
    g.setImageResamplingQuality (Graphics::highResamplingQuality);
    g.fillAll (Colours::black);
}

void Lumora318AudioProcessorEditor::resized()
{
    if (master == nullptr)
        return;

    // The children keep their native layout; the whole tree is scaled from the top-left corner.
    const auto scale = (float) getWidth() / (float) nativeWidth;
    master->setTransform (AffineTransform::scale (scale));

    if (constructed && msSinceEditorOpen >= settleMs)
    {
        audioProcessor.uiWidth = getWidth();
        audioProcessor.uiHeight = getHeight();
        audioProcessor.savePrefs();
    }
}

void Lumora318AudioProcessorEditor::refreshUIState()
{
    std::cerr << "Calling Editor: refreshUIState" << std::endl;

    auto& front = *master->frontPanel;
    auto& settings = *master->geekTweaks;

    front.silverSkin.store (! audioProcessor.uiSkin->get());
    front.repaint();

    front.toggleOn (audioProcessor.pluginEnabled->get());

    // Changes arrive in comboBoxChanged afterwards, which re-prepares for the chosen quality.
    settings.oversamplingOnline->setSelectedId ((int) audioProcessor.oversamplingOnline->get(), sendNotificationAsync);
    settings.oversamplingOffline->setSelectedId ((int) audioProcessor.oversamplingOffline->get(),
                                                 sendNotificationAsync);

    settings.latency->setText (translate ("Realtime Latency: ") + String (audioProcessor.getLatencySamples())
                                   + translate (" samples"),
                               dontSendNotification);

    repaint();
}

//==============================================================================
void Lumora318AudioProcessorEditor::sliderValueChanged (Slider* slider)
{
    // Each control is bound once: its index in one list is its parameter's in the other (a
    // control bound to nothing finds nullptr).
    if (auto* parameter = sliderParamList[sliderList.indexOf (slider)])
    {
        const auto normalised = parameter->convertTo0to1 ((float) slider->getValue());
        parameter->setValueNotifyingHost (normalised);
        writeToCurrentSlot (*parameter, (double) normalised);
        setPresetModified();
    }
}

void Lumora318AudioProcessorEditor::sliderDragStarted (Slider* slider)
{
    if (auto* parameter = sliderParamList[sliderList.indexOf (slider)])
        parameter->beginChangeGesture();
}

void Lumora318AudioProcessorEditor::sliderDragEnded (Slider* slider)
{
    if (auto* parameter = sliderParamList[sliderList.indexOf (slider)])
        parameter->endChangeGesture();
}

void Lumora318AudioProcessorEditor::buttonClicked (Button* button)
{
    auto& bar = *master->headbar;
    auto& front = *master->frontPanel;
    auto& settings = *master->geekTweaks;

    if (auto* parameter = buttonParamList[buttonList.indexOf (button)])
    {
        const float value = button->getToggleState() ? 1.0f : 0.0f;

        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (value);
        parameter->endChangeGesture();

        if (button == bar.bypass.get() || button == front.powerSwitch.get() || button == bar.theme.get())
            refreshUIState();

        writeToCurrentSlot (*parameter, (double) value);
    }

    if (button == bar.presetA.get() || button == bar.presetB.get())
    {
        if (msSinceEditorOpen >= settleMs)
            togglePresetAB (button);
    }
    else if (button == bar.presetSelect.get())
    {
        showPresetMenu();
    }
    else if (button == bar.presetCopy.get())
    {
        copyPresetToOtherSlot();
    }
    else if (button == bar.presetNext.get() || button == bar.presetPrevious.get())
    {
        stepPreset (button == bar.presetNext.get());
    }
    else if (button == bar.settings.get() || button == settings.SaveSettings.get())
    {
        const bool show = ! settings.isVisible();
        settings.setVisible (show);
        settings.setEnabled (show);

        if (button == settings.SaveSettings.get())
            audioProcessor.savePrefs();
    }
    else if (button == settings.showTooltips.get())
    {
        const bool on = button->getToggleState();
        setTooltipDelay (on ? tooltipDelayMs : tooltipsOffDelayMs);
        audioProcessor.showTooltips->setValueNotifyingHost (on ? 1.0f : 0.0f);
    }

    // Browsing, comparing and bypassing leave the preset as it is; everything else changes it.
    const bool keepsPreset = button == bar.presetSelect.get() || button == bar.presetA.get()
                             || button == bar.presetB.get() || button == bar.presetCopy.get()
                             || button == bar.presetNext.get() || button == bar.presetPrevious.get()
                             || button == bar.bypass.get() || button == front.powerSwitch.get();

    if (! keepsPreset)
        setPresetModified();
}

void Lumora318AudioProcessorEditor::comboBoxChanged (ComboBox* box)
{
    auto& settings = *master->geekTweaks;
    AudioParameterFloat* parameter = nullptr;

    if (box == settings.oversamplingOnline.get())
        parameter = audioProcessor.oversamplingOnline;
    else if (box == settings.oversamplingOffline.get())
        parameter = audioProcessor.oversamplingOffline;
    else
        return;

    const auto chosen = parameter->convertTo0to1 ((float) box->getSelectedId());

    // Showing the stored quality (every opening of the editor does) is no change: rebuilding the
    // chain for it would interrupt the audio for nothing.
    if (chosen != static_cast<AudioProcessorParameter*> (parameter)->getValue())
    {
        parameter->setValueNotifyingHost (chosen);

        // Suspending waits for a running block and keeps the next one out while the chain is
        // rebuilt.
        audioProcessor.suspendProcessing (true);
        audioProcessor.prepareToPlay (audioProcessor.getSampleRate(), audioProcessor.getBlockSize());
        audioProcessor.suspendProcessing (false);
    }

    refreshUIState();
}

void Lumora318AudioProcessorEditor::timerCallback (int timerID)
{
    if (timerID == parameterTimer)
    {
        msSincePresetLoad += (juce::uint64) timerStepMs;
        msSinceEditorOpen += (juce::uint64) timerStepMs;

        // Silently: a value that came from the host must not go back to it. A control that
        // already shows its value does not repaint.
        for (int i = 0; i < sliderList.size(); ++i)
            sliderList.getUnchecked (i)->setValue (sliderParamList.getUnchecked (i)->get(), dontSendNotification);

        for (int i = 0; i < buttonList.size(); ++i)
            buttonList.getUnchecked (i)->setToggleState (buttonParamList.getUnchecked (i)->get(), dontSendNotification);
    }
    else if (timerID == meterTimer)
    {
        auto& front = *master->frontPanel;

        // One smoothing step per tick, and that one value for both the needle and the lamp.
        const auto reduction = audioProcessor.gainReductionMeter.getNextValue();
        front.vuMeterKnob->setValue (reduction, sendNotificationAsync);
        updateGainReductionLamp (reduction < lampThresholdDb);

        front.levelMeterL->setValue (audioProcessor.outputLevelLeft.load(), sendNotificationAsync);
        front.levelMeterR->setValue (audioProcessor.outputLevelRight.load(), sendNotificationAsync);
    }
}

//==============================================================================
void Lumora318AudioProcessorEditor::updateGainReductionLamp (bool lit)
{
    // The lamp shows one of two fixed images: swapping it only when it changes, and repainting
    // only where it lies, shows exactly what a swap and a full repaint on every tick would.
    if ((int) lit == lampLit)
        return;

    lampLit = (int) lit;

    auto& front = *master->frontPanel;
    auto lamp = std::make_unique<DrawableImage>();
    lamp->setImage (lit ? lampOnImage : lampOffImage);
    front.gainReductionLamp = std::move (lamp);
    front.repaint (lampArea);
}

void Lumora318AudioProcessorEditor::setTooltipDelay (int milliseconds)
{
    tooltipDelay = milliseconds;
    tooltipWindow.setMillisecondsBeforeTipAppears (milliseconds);
}

void Lumora318AudioProcessorEditor::writeToCurrentSlot (const AudioProcessorParameter& parameter,
                                                        double normalisedValue)
{
    // The lit compare button decides, which after an early click may not be the current slot.
    recordInSlot (! master->headbar->presetA->getToggleState(), Identifier (parameter.getName (1024)), normalisedValue);
}

void Lumora318AudioProcessorEditor::recordInSlot (bool slotB, const Identifier& property, const var& value)
{
    auto& undo = slotB ? undoManagerB : undoManagerA;
    undo.beginNewTransaction();

    const ScopedLock lock (audioProcessor.stateLock);
    (slotB ? audioProcessor.presetTreeB : audioProcessor.presetTreeA).setProperty (property, value, &undo);
}

void Lumora318AudioProcessorEditor::showMessageBox (const String& title, const String& message,
                                                    const StringArray& buttons, std::function<void (int)> onClose)
{
    // Modal without a nested message loop: the caller (the constructor, a menu action) returns at
    // once, while the box keeps every click and key of the process to itself until dismissed.
    messageBox = std::make_unique<AlertWindow> (title, message, MessageBoxIconType::WarningIcon, nullptr);
    messageBox->addButton (buttons[0], 1, KeyPress (KeyPress::returnKey));

    if (buttons.size() > 1)
        messageBox->addButton (buttons[1], 0, KeyPress (KeyPress::escapeKey));

    SafePointer<Lumora318AudioProcessorEditor> editor (this);
    const auto* box = messageBox.get();
    messageBox->enterModalState (true,
                                 ModalCallbackFunction::create (
                                     [editor, box, onClose] (int result)
                                     {
                                         // A box that a later one replaced closes without taking
                                         // the later one with it.
                                         if (editor == nullptr || editor->messageBox.get() != box)
                                             return;

                                         editor->messageBox = nullptr;

                                         if (onClose != nullptr)
                                             onClose (result);
                                     }),
                                 false);
}
