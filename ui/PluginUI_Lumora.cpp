#include "ui/PluginUI_Lumora.h"

#include <BinaryData.h>

using namespace juce;

namespace
{
constexpr int panelWidth = 1241;
constexpr int panelHeight = 222;

// The lower knob row hangs from the bottom edge, so a taller panel moves only that row.
constexpr int lowerRowFromBottom = 70;
constexpr int knobSize = 58;

constexpr int knobFrames = 102;
constexpr int faderFrames = 100;
constexpr int levelMeterFrames = 22;
constexpr int needleFrames = 101;

Image imageFromCache (const char* data, int size) { return ImageCache::getFromMemory (data, size); }

std::unique_ptr<Drawable> drawableOf (const char* data, int size)
{
    return Drawable::createFromImageData (data, (size_t) size);
}
} // namespace

PluginUI_Lumora::PluginUI_Lumora()
{
    silverSkin = true;

    // The process-wide default, so that the label and the switches, which carry no look of their
    // own, draw with the product's scheme.
    tirEuroLook.makeDefault();

    vuMeterOverlayLabel = std::make_unique<Label> ("vuMeterOverlayLabel", translate (""));
    addAndMakeVisible (vuMeterOverlayLabel.get());
    {
        Font font (15.0f);
        font.setTypefaceStyle ("Regular");
        vuMeterOverlayLabel->setFont (font);
    }
    vuMeterOverlayLabel->setJustificationType (Justification::centredLeft);
    vuMeterOverlayLabel->setEditable (false, false, false);
    vuMeterOverlayLabel->setColour (Label::textColourId, Colour (0x00000000));
    vuMeterOverlayLabel->setColour (TextEditor::textColourId, Colour (0x00000000));
    vuMeterOverlayLabel->setColour (TextEditor::backgroundColourId, Colour (0x00000000));
    vuMeterOverlayLabel->setColour (TextEditor::highlightColourId, Colour (0x00000000));
    vuMeterOverlayLabel->setBounds (538, 39, 167, 72);

    // The lower row gets its bounds from resized().
    inputGainKnob = makeSlider ("inputGainKnob", { 105, 37, knobSize, knobSize });
    thresholdKnob = makeSlider ("thresholdKnob", { 187, 37, knobSize, knobSize });
    sidechainLFGainKnob = makeSlider ("sidechainLFGainKnob", { 268, 37, knobSize, knobSize });
    sidechainHFGainKnob = makeSlider ("sidechainHFGainKnob", { 351, 37, knobSize, knobSize });
    attackKnob = makeSlider ("attackKnob", {});
    releaseKnob = makeSlider ("releaseKnob", {});
    siderchainLFFrequencyKnob = makeSlider ("siderchainLFFrequencyKnob", {});
    siderchainHFFrequencyKnob = makeSlider ("siderchainHFFrequencyKnob", {});
    ratioKnob = makeSlider ("ratioKnob", { 433, 37, knobSize, knobSize });
    makeUpGainKnob = makeSlider ("makeUpGainKnob", {});
    outputKnob = makeSlider ("outputKnob", { 1088, 37, knobSize, knobSize });

    const auto inOff = imageFromCache (BinaryData::inSwitchOff_png, BinaryData::inSwitchOff_pngSize);
    const auto inOn = imageFromCache (BinaryData::inSwitchOn_png, BinaryData::inSwitchOn_pngSize);
    const auto preOff = imageFromCache (BinaryData::preSwitchOff_png, BinaryData::preSwitchOff_pngSize);
    const auto preOn = imageFromCache (BinaryData::preSwitchOn_png, BinaryData::preSwitchOn_pngSize);
    const auto powerOff = imageFromCache (BinaryData::powerSwitchOff_png, BinaryData::powerSwitchOff_pngSize);
    const auto powerOn = imageFromCache (BinaryData::powerSwitchOn_png, BinaryData::powerSwitchOn_pngSize);

    attackInSwitch = makeSwitch ("attackInSwitch", { 110, 104, 40, 40 }, inOff, inOn);
    tspInSwitch = makeSwitch ("tspInSwitch", { 150, 104, 40, 40 }, inOff, inOn);
    preEQSwitch = makeSwitch ("preEQSwitch", { 190, 104, 40, 40 }, preOff, preOn);
    sideChainInSwitch = makeSwitch ("sideChainInSwitch", { 271, 104, 40, 40 }, inOff, inOn);
    sideChainListenSwitch = makeSwitch ("sideChainListenSwitch", { 353, 104, 40, 40 }, inOff, inOn);
    compressorInSwitch = makeSwitch ("compressorInSwitch", { 436, 104, 40, 40 }, inOff, inOn);
    eqInSwitch = makeSwitch ("eqInSwitch", { 1092, 104, 40, 40 }, inOff, inOn);
    powerSwitch = makeSwitch ("powerSwitch", { 1079, 155, 64, 48 }, powerOff, powerOn);

    levelMeterL = makeSlider ("levelMeterL", { 1001, 38, 14, 137 });
    levelMeterR = makeSlider ("levelMeterR", { 1029, 38, 14, 137 });
    eq001Slider = makeSlider ("eq001Slider", { 756, 35, 45, 150 });
    eq002Slider = makeSlider ("eq002Slider", { 790, 35, 45, 150 });
    eq003Slider = makeSlider ("eq003Slider", { 823, 35, 45, 150 });
    eq004Slider = makeSlider ("eq004Slider", { 856, 35, 45, 150 });
    eq005Slider = makeSlider ("eq005Slider", { 890, 35, 45, 150 });
    eq006Slider = makeSlider ("eq006Slider", { 924, 35, 33, 150 });
    vuMeterKnob = makeSlider ("vuMeterKnob", { 538, 38, 160, 80 });

    // One decoded knob strip for all eleven knobs. Knobs and faders move only when touched or
    // automated, so they keep a cached rendering through the panel's frequent meter repaints.
    const auto knobStrip = imageFromCache (BinaryData::knob_png, BinaryData::knob_pngSize);

    const auto attachKnob = [&knobStrip] (Slider& knob, std::unique_ptr<LookAndFeel_TirFilmstripSlider>& look)
    {
        look = std::make_unique<LookAndFeel_TirFilmstripSlider> (knobStrip, knobFrames);
        knob.setLookAndFeel (look.get());
        knob.setBufferedToImage (true);
    };

    attachKnob (*inputGainKnob, inputGainKnobLook);
    attachKnob (*thresholdKnob, thresholdKnobLook);
    attachKnob (*sidechainLFGainKnob, sidechainLFGainKnobLook);
    attachKnob (*sidechainHFGainKnob, sidechainHFGainKnobLook);
    attachKnob (*attackKnob, attackKnobLook);
    attachKnob (*releaseKnob, releaseKnobLook);
    attachKnob (*siderchainLFFrequencyKnob, siderchainLFFrequencyKnobLook);
    attachKnob (*siderchainHFFrequencyKnob, siderchainHFFrequencyKnobLook);
    attachKnob (*ratioKnob, ratioKnobLook);
    attachKnob (*makeUpGainKnob, makeUpGainKnobLook);
    attachKnob (*outputKnob, outputKnobLook);

    const auto attachFader =
        [] (Slider& fader, std::unique_ptr<LookAndFeel_TirFilmstripSlider>& look, const Image& strip)
    {
        look = std::make_unique<LookAndFeel_TirFilmstripSlider> (strip, faderFrames);
        fader.setLookAndFeel (look.get());
        fader.setBufferedToImage (true);
    };

    attachFader (*eq001Slider, eq001SliderLook,
                 imageFromCache (BinaryData::eqFader1_png, BinaryData::eqFader1_pngSize));
    attachFader (*eq002Slider, eq002SliderLook,
                 imageFromCache (BinaryData::eqFader2_png, BinaryData::eqFader2_pngSize));
    attachFader (*eq003Slider, eq003SliderLook,
                 imageFromCache (BinaryData::eqFader3_png, BinaryData::eqFader3_pngSize));
    attachFader (*eq004Slider, eq004SliderLook,
                 imageFromCache (BinaryData::eqFader4_png, BinaryData::eqFader4_pngSize));
    attachFader (*eq005Slider, eq005SliderLook,
                 imageFromCache (BinaryData::eqFader5_png, BinaryData::eqFader5_pngSize));
    attachFader (*eq006Slider, eq006SliderLook,
                 imageFromCache (BinaryData::eqFader6_png, BinaryData::eqFader6_pngSize));

    // The meters and the needle change on every meter tick, so caching them would only cost.
    const auto meterStrip = imageFromCache (BinaryData::levelMeter_png, BinaryData::levelMeter_pngSize);
    levelMeterLLook = std::make_unique<LookAndFeel_TirFilmstripSlider> (meterStrip, levelMeterFrames);
    levelMeterL->setLookAndFeel (levelMeterLLook.get());
    levelMeterRLook = std::make_unique<LookAndFeel_TirFilmstripSlider> (meterStrip, levelMeterFrames);
    levelMeterR->setLookAndFeel (levelMeterRLook.get());

    vuMeterKnobLook = std::make_unique<LookAndFeel_TirFilmstripSlider> (
        imageFromCache (BinaryData::vuNeedle_png, BinaryData::vuNeedle_pngSize), needleFrames);
    vuMeterKnob->setLookAndFeel (vuMeterKnobLook.get());

    // Displays only: clicks fall through to the overlay label under the needle or to the panel.
    levelMeterL->setInterceptsMouseClicks (false, false);
    levelMeterR->setInterceptsMouseClicks (false, false);
    vuMeterKnob->setInterceptsMouseClicks (false, false);
    vuMeterKnob->setVisible (false);

    toggleOn (true);

    silverSkin = true;
    powerLamp = drawableOf (BinaryData::powerLampOn_png, BinaryData::powerLampOn_pngSize);
    repaint();
    // Lit until the editor's meter timer first decides otherwise.
    gainReductionLamp = drawableOf (BinaryData::grLampOn_png, BinaryData::grLampOn_pngSize);
    repaint();

    setSize (panelWidth, panelHeight);

    for (auto* child : getChildren())
        if (child->getName().contains ("Switch"))
            if (auto* button = dynamic_cast<Button*> (child))
                button->setClickingTogglesState (true);
}

PluginUI_Lumora::~PluginUI_Lumora()
{
    // The controls go first, in child order, while the looks that draw them still exist.
    vuMeterOverlayLabel.reset();
    inputGainKnob.reset();
    thresholdKnob.reset();
    sidechainLFGainKnob.reset();
    sidechainHFGainKnob.reset();
    attackKnob.reset();
    releaseKnob.reset();
    siderchainLFFrequencyKnob.reset();
    siderchainHFFrequencyKnob.reset();
    ratioKnob.reset();
    makeUpGainKnob.reset();
    outputKnob.reset();
    attackInSwitch.reset();
    tspInSwitch.reset();
    preEQSwitch.reset();
    sideChainInSwitch.reset();
    sideChainListenSwitch.reset();
    compressorInSwitch.reset();
    eqInSwitch.reset();
    powerSwitch.reset();
    levelMeterL.reset();
    levelMeterR.reset();
    eq001Slider.reset();
    eq002Slider.reset();
    eq003Slider.reset();
    eq004Slider.reset();
    eq005Slider.reset();
    eq006Slider.reset();
    vuMeterKnob.reset();
}

std::unique_ptr<Slider> PluginUI_Lumora::makeSlider (const String& name, Rectangle<int> bounds)
{
    auto slider = std::make_unique<Slider> (name);
    addAndMakeVisible (slider.get());

    // Faders and meters too: the film-strip look draws only the rotary style, and an up or down
    // drag is what a fader needs anyway.
    slider->setSliderStyle (Slider::RotaryVerticalDrag);
    slider->setTextBoxStyle (Slider::NoTextBox, false, 80, 20);
    // A placeholder until the editor gives each control its parameter's or display range.
    slider->setRange (0.0, 10.0, 0.1);
    slider->addListener (this);

    if (! bounds.isEmpty())
        slider->setBounds (bounds);

    return slider;
}

std::unique_ptr<ImageButton> PluginUI_Lumora::makeSwitch (const String& name, Rectangle<int> bounds,
                                                          const Image& offImage, const Image& onImage)
{
    auto button = std::make_unique<ImageButton> (name);
    addAndMakeVisible (button.get());

    button->setButtonText (translate (""));
    button->addListener (this);

    // Hovering shows the off image; pressed or toggled on shows the on image. A threshold of 0
    // makes the whole square clickable, not just the opaque pixels of the artwork.
    button->setImages (false, true, true, offImage, 1.0f, Colours::transparentBlack, Image(), 1.0f,
                       Colours::transparentBlack, onImage, 1.0f, Colours::transparentBlack, 0.0f);
    button->setBounds (bounds);

    return button;
}

void PluginUI_Lumora::mouseDown (const MouseEvent&) {}

void PluginUI_Lumora::paint (Graphics& g)
{
    const int halfWidth = getWidth() / 2;

    g.setImageResamplingQuality (Graphics::highResamplingQuality);

    // The face goes under the background: the background's nearly transparent window lets it
    // show through while its own edges stay hidden.
    if (vuMeterFace != nullptr)
    {
        g.setColour (Colours::black);
        vuMeterFace->drawWithin (g, Rectangle<int> (halfWidth - 95, 23, 190, 105).toFloat(),
                                 RectanglePlacement::stretchToFit, 1.0f);
    }

    const auto background =
        silverSkin.load() ? imageFromCache (BinaryData::backgroundSilver_png, BinaryData::backgroundSilver_pngSize)
                          : imageFromCache (BinaryData::backgroundBlack_png, BinaryData::backgroundBlack_pngSize);

    if (background.isValid())
    {
        // Overhangs the panel on every side, so no edge of the artwork shows.
        g.setColour (Colours::black);
        g.drawImageTransformed (
            background,
            AffineTransform::scale (1255.0f / (float) background.getWidth(), 240.0f / (float) background.getHeight())
                .translated (-7.0f, -9.0f),
            false);
    }

    if (gainReductionLamp != nullptr)
    {
        g.setColour (Colours::black);
        gainReductionLamp->drawWithin (g, Rectangle<float> (313.0f, 104.0f, 40.0f, 40.0f),
                                       RectanglePlacement::stretchToFit, 1.0f);
    }

    if (powerLamp != nullptr)
    {
        g.setColour (Colours::black);
        powerLamp->drawWithin (g, Rectangle<int> (halfWidth - 19, 166, 40, 40).toFloat(),
                               RectanglePlacement::stretchToFit, 1.0f);
    }
}

void PluginUI_Lumora::resized()
{
    const int y = getHeight() - lowerRowFromBottom;

    attackKnob->setBounds (105, y, knobSize, knobSize);
    releaseKnob->setBounds (187, y, knobSize, knobSize);
    siderchainLFFrequencyKnob->setBounds (268, y, knobSize, knobSize);
    siderchainHFFrequencyKnob->setBounds (351, y, knobSize, knobSize);
    makeUpGainKnob->setBounds (433, y, knobSize, knobSize);
}

void PluginUI_Lumora::sliderValueChanged (Slider*)
{
    // The editor's own listener on the same controls does the work.
}

void PluginUI_Lumora::buttonClicked (Button*)
{
    // The editor's own listener on the same controls does the work.
}

void PluginUI_Lumora::toggleOn (bool on)
{
    vuMeterKnob->setVisible (on);

    vuMeterFace = on ? drawableOf (BinaryData::vuFaceOn_png, BinaryData::vuFaceOn_pngSize)
                     : drawableOf (BinaryData::vuFaceOff_png, BinaryData::vuFaceOff_pngSize);

    powerLamp = on ? drawableOf (BinaryData::powerLampOn_png, BinaryData::powerLampOn_pngSize)
                   : drawableOf (BinaryData::powerLampOff_png, BinaryData::powerLampOff_pngSize);

    repaint();

    // Silently: the switch shows the state that the bound parameter already has.
    powerSwitch->setToggleState (on, dontSendNotification);

    repaint();
}
