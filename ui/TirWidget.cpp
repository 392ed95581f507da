#include "ui/TirWidget.h"

using namespace juce;

void TirWidget::addWidget (Slider& slider, AudioParameterFloat& parameter, Slider::Listener* listener,
                           Array<Slider*>& sliderList, Array<AudioParameterFloat*>& parameterList,
                           const String& tooltip, bool showValuePopup)
{
    const auto& range = parameter.range;
    slider.setRange (range.start, range.end, range.interval);

    // The parameter class keeps its normalised default private; the base class offers it.
    const auto& base = static_cast<const AudioProcessorParameter&> (parameter);
    slider.setDoubleClickReturnValue (true, range.convertFrom0to1 (base.getDefaultValue()));

    // A little finer than the framework's 250 pixels for the full travel.
    slider.setMouseDragSensitivity (300);

    slider.addListener (listener);
    slider.setTooltip (translate (tooltip));

    sliderList.add (&slider);
    parameterList.add (&parameter);

    // The popup lives in the slider's top-level component, which is the editor while binding: it
    // may then spread over the whole window, above every panel.
    if (showValuePopup)
        slider.setPopupDisplayEnabled (true, false, slider.getTopLevelComponent(), 2000);
}

void TirWidget::addWidget (Button& button, AudioParameterBool& parameter, Button::Listener* listener,
                           Array<Button*>& buttonList, Array<AudioParameterBool*>& parameterList, const String& tooltip)
{
    button.setClickingTogglesState (true);
    button.addListener (listener);
    button.setTooltip (translate (tooltip));

    buttonList.add (&button);
    parameterList.add (&parameter);
}
