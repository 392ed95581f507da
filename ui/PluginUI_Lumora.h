#pragma once

#include "ui/lookandfeel/LookAndFeel_TirEuro.h"
#include "ui/lookandfeel/LookAndFeel_TirFilmstripSlider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

// The unit's front panel: knobs, switches, faders, the output meters and the gain-reduction needle
// over the painted panel of the current skin. It knows nothing of parameters; the editor binds the
// controls, feeds the meters and swaps the gain-reduction lamp through the members below.
class PluginUI_Lumora : public juce::Component, public juce::Slider::Listener, public juce::Button::Listener
{
public:
    PluginUI_Lumora();
    ~PluginUI_Lumora() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void sliderValueChanged (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;

    // Active look (needle, lit VU face and power lamp, power switch on) or bypassed look. The
    // power switch is set silently so that the parameter bound to it is left alone.
    void toggleOn (bool on);

    // Written on the message thread and read by paint, which may run on the OpenGL render thread.
    std::atomic<bool> silverSkin { true };

private:
    // Declared before the controls so that every control is gone before the looks that draw it.
    LookAndFeel_TirEuro tirEuroLook;

    std::unique_ptr<LookAndFeel_TirFilmstripSlider> inputGainKnobLook, thresholdKnobLook, sidechainLFGainKnobLook,
        sidechainHFGainKnobLook, attackKnobLook, releaseKnobLook, siderchainLFFrequencyKnobLook,
        siderchainHFFrequencyKnobLook, ratioKnobLook, makeUpGainKnobLook, outputKnobLook, eq001SliderLook,
        eq002SliderLook, eq003SliderLook, eq004SliderLook, eq005SliderLook, eq006SliderLook, levelMeterLLook,
        levelMeterRLook, vuMeterKnobLook;

public:
    // Any of these may be empty; paint then skips it.
    std::unique_ptr<juce::Drawable> gainReductionLamp, powerLamp, vuMeterFace;

    // The children, in child order: each later one lies above the ones before it.
    std::unique_ptr<juce::Label> vuMeterOverlayLabel;
    std::unique_ptr<juce::Slider> inputGainKnob;
    std::unique_ptr<juce::Slider> thresholdKnob;
    std::unique_ptr<juce::Slider> sidechainLFGainKnob;
    std::unique_ptr<juce::Slider> sidechainHFGainKnob;
    std::unique_ptr<juce::Slider> attackKnob;
    std::unique_ptr<juce::Slider> releaseKnob;
    std::unique_ptr<juce::Slider> siderchainLFFrequencyKnob;
    std::unique_ptr<juce::Slider> siderchainHFFrequencyKnob;
    std::unique_ptr<juce::Slider> ratioKnob;
    std::unique_ptr<juce::Slider> makeUpGainKnob;
    std::unique_ptr<juce::Slider> outputKnob;
    std::unique_ptr<juce::ImageButton> attackInSwitch;
    std::unique_ptr<juce::ImageButton> tspInSwitch;
    std::unique_ptr<juce::ImageButton> preEQSwitch;
    std::unique_ptr<juce::ImageButton> sideChainInSwitch;
    std::unique_ptr<juce::ImageButton> sideChainListenSwitch;
    std::unique_ptr<juce::ImageButton> compressorInSwitch;
    std::unique_ptr<juce::ImageButton> eqInSwitch;
    std::unique_ptr<juce::ImageButton> powerSwitch;
    std::unique_ptr<juce::Slider> levelMeterL;
    std::unique_ptr<juce::Slider> levelMeterR;
    std::unique_ptr<juce::Slider> eq001Slider;
    std::unique_ptr<juce::Slider> eq002Slider;
    std::unique_ptr<juce::Slider> eq003Slider;
    std::unique_ptr<juce::Slider> eq004Slider;
    std::unique_ptr<juce::Slider> eq005Slider;
    std::unique_ptr<juce::Slider> eq006Slider;
    std::unique_ptr<juce::Slider> vuMeterKnob;

private:
    std::unique_ptr<juce::Slider> makeSlider (const juce::String& name, juce::Rectangle<int> bounds);
    std::unique_ptr<juce::ImageButton> makeSwitch (const juce::String& name, juce::Rectangle<int> bounds,
                                                   const juce::Image& offImage, const juce::Image& onImage);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginUI_Lumora)
};
