#include "ui/lookandfeel/LookAndFeel_TirEuro.h"

#include <BinaryData.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

// The UI typeface lives in this file as the array temp9, written by the build from the font file.
#include "TirEuroTypeface.inc"

using namespace juce;

namespace
{
struct ColourRow
{
    int colourId;
    uint32 argb;
};

// Applied in this order; ids left out keep what LookAndFeel_V3 gives them.
const ColourRow colourTable[] = {
    { TextButton::buttonColourId, 0xff222223 },
    { TextButton::buttonOnColourId, 0xffc4c4cd },
    { TextButton::textColourOnId, 0xff111112 },
    { TextButton::textColourOffId, 0xffffffff },
    { ToggleButton::textColourId, 0xff000000 },
    { ToggleButton::tickColourId, 0xccffffff },
    { TextEditor::backgroundColourId, 0xff444448 },
    { TextEditor::textColourId, 0xffffffff },
    { TextEditor::highlightColourId, 0x95ffffff },
    { TextEditor::highlightedTextColourId, 0xff000000 },
    { TextEditor::outlineColourId, 0x00000000 },
    { TextEditor::focusedOutlineColourId, 0xffc4c4cd },
    { TextEditor::shadowColourId, 0x38000000 },
    { CaretComponent::caretColourId, 0xffefefef },
    { Label::backgroundColourId, 0x00000000 },
    { Label::textColourId, 0xffffffff },
    { Label::outlineColourId, 0x00000000 },
    { ScrollBar::backgroundColourId, 0x00000000 },
    { ScrollBar::thumbColourId, 0xffffffff },
    { TreeView::linesColourId, 0x4c000000 },
    { TreeView::backgroundColourId, 0x00000000 },
    { TreeView::dragAndDropIndicatorColourId, 0x80ff0000 },
    { TreeView::selectedItemBackgroundColourId, 0x00000000 },
    { PopupMenu::backgroundColourId, 0xff2c2c2c },
    { PopupMenu::textColourId, 0xffffffff },
    { PopupMenu::headerTextColourId, 0xffffffff },
    { PopupMenu::highlightedTextColourId, 0xff111111 },
    { PopupMenu::highlightedBackgroundColourId, 0xffdedcd4 },
    { ComboBox::buttonColourId, 0xffbbbbff },
    { ComboBox::outlineColourId, 0xff1c1c1c },
    { ComboBox::textColourId, 0xffffffff },
    { ComboBox::backgroundColourId, 0xff333336 },
    { ComboBox::arrowColourId, 0xffffffff },
    { PropertyComponent::backgroundColourId, 0x66ffffff },
    { PropertyComponent::labelTextColourId, 0xff000000 },
    { TextPropertyComponent::backgroundColourId, 0xffffffff },
    { TextPropertyComponent::textColourId, 0xff000000 },
    { TextPropertyComponent::outlineColourId, 0xff1c1c1c },
    { BooleanPropertyComponent::backgroundColourId, 0xffffffff },
    { BooleanPropertyComponent::outlineColourId, 0xff1c1c1c },
    { ListBox::backgroundColourId, 0xff1a1a1a },
    { ListBox::outlineColourId, 0xff1c1c1c },
    { ListBox::textColourId, 0xffffffff },
    { Slider::backgroundColourId, 0x00000000 },
    { Slider::thumbColourId, 0xffc4c4cd },
    { Slider::trackColourId, 0x7fffffff },
    { Slider::rotarySliderFillColourId, 0x7f0000ff },
    { Slider::rotarySliderOutlineColourId, 0xff333336 },
    { Slider::textBoxTextColourId, 0xffb9b9b9 },
    { Slider::textBoxBackgroundColourId, 0xff222222 },
    { Slider::textBoxHighlightColourId, 0x95ffffff },
    { Slider::textBoxOutlineColourId, 0xff1c1c1c },
    { ResizableWindow::backgroundColourId, 0xff777777 },
    { AlertWindow::backgroundColourId, 0xff333333 },
    { AlertWindow::textColourId, 0xffeeeeee },
    { AlertWindow::outlineColourId, 0xff666666 },
    { ProgressBar::backgroundColourId, 0xffeeeeee },
    { ProgressBar::foregroundColourId, 0xffaaaaee },
    { TooltipWindow::backgroundColourId, 0xffeeeebb },
    { TooltipWindow::textColourId, 0xff000000 },
    { TooltipWindow::outlineColourId, 0x4c000000 },
    { TabbedComponent::backgroundColourId, 0x00000000 },
    { TabbedComponent::outlineColourId, 0xff777777 },
    { TabbedButtonBar::tabOutlineColourId, 0x80000000 },
    { TabbedButtonBar::frontOutlineColourId, 0x90000000 },
    { Toolbar::backgroundColourId, 0xfff6f8f9 },
    { Toolbar::separatorColourId, 0x4c000000 },
    { Toolbar::buttonMouseOverBackgroundColourId, 0x4c0000ff },
    { Toolbar::buttonMouseDownBackgroundColourId, 0x800000ff },
    { Toolbar::labelTextColourId, 0xff000000 },
    { Toolbar::editingModeOutlineColourId, 0xffff0000 },
    { DrawableButton::textColourId, 0xff000000 },
    { DrawableButton::textColourOnId, 0xff000000 },
    { DrawableButton::backgroundColourId, 0x00000000 },
    { DrawableButton::backgroundOnColourId, 0x00000000 },
    { HyperlinkButton::textColourId, 0xcc1111ee },
    { GroupComponent::outlineColourId, 0x66000000 },
    { GroupComponent::textColourId, 0xffffffff },
    { BubbleComponent::backgroundColourId, 0xeeeeeebb },
    { BubbleComponent::outlineColourId, 0x77000000 },
    { DirectoryContentsDisplayComponent::highlightColourId, 0x95ffffff },
    { DirectoryContentsDisplayComponent::textColourId, 0xffdddddd },
    { LassoComponent<int>::lassoFillColourId, 0x66dddddd },
    { LassoComponent<int>::lassoOutlineColourId, 0x99111111 },
    { MidiKeyboardComponent::whiteNoteColourId, 0xffffffff },
    { MidiKeyboardComponent::blackNoteColourId, 0xff000000 },
    { MidiKeyboardComponent::keySeparatorLineColourId, 0x66000000 },
    { MidiKeyboardComponent::mouseOverKeyOverlayColourId, 0x80ffff00 },
    { MidiKeyboardComponent::keyDownOverlayColourId, 0xffb6b600 },
    { MidiKeyboardComponent::textLabelColourId, 0xff000000 },
    { MidiKeyboardComponent::shadowColourId, 0xffd3d3d3 },
    { CodeEditorComponent::backgroundColourId, 0xffffffff },
    { CodeEditorComponent::highlightColourId, 0x95ffffff },
    { CodeEditorComponent::defaultTextColourId, 0xff000000 },
    { CodeEditorComponent::lineNumberBackgroundId, 0x44999999 },
    { CodeEditorComponent::lineNumberTextId, 0x44000000 },
    { ColourSelector::backgroundColourId, 0xffe5e5e5 },
    { ColourSelector::labelTextColourId, 0xff000000 },
    { KeyMappingEditorComponent::backgroundColourId, 0x00000000 },
    { KeyMappingEditorComponent::textColourId, 0xff000000 },
    { FileSearchPathListComponent::backgroundColourId, 0xffffffff },
    { FileChooserDialogBox::titleTextColourId, 0xff000000 },
};
} // namespace

namespace
{
// The UI typeface, parsed once and shared by every look-and-feel of ours. Fonts in the
// framework's cache keep pointing at it after any one editor has gone, so it stays until the
// framework shuts down with the module's last instance and releases its singletons. That is still
// before the program's own static objects go: the face builds its glyphs lazily, and the
// framework's leak counters for them, made after the face, are gone before a static face would be.
class UiTypeface : private DeletedAtShutdown
{
public:
    UiTypeface() : tirEuroPlain (Typeface::createSystemTypefaceFor (temp9, sizeof (temp9))) {}
    ~UiTypeface() override { clearSingletonInstance(); }

    const Typeface::Ptr tirEuroPlain;

    JUCE_DECLARE_SINGLETON (UiTypeface, false)
};

JUCE_IMPLEMENT_SINGLETON (UiTypeface)
} // namespace

//==============================================================================
LookAndFeel_TirEuro::SliderLabelComp::SliderLabelComp() : Label ({}, {}) {}

LookAndFeel_TirEuro::SliderLabelComp::~SliderLabelComp() = default;

void LookAndFeel_TirEuro::SliderLabelComp::mouseWheelMove (const MouseEvent&, const MouseWheelDetails&) {}

//==============================================================================
LookAndFeel_TirEuro::LookAndFeel_TirEuro()
{
    for (const auto& row : colourTable)
        setColour (row.colourId, Colour (row.argb));
}

LookAndFeel_TirEuro::~LookAndFeel_TirEuro() = default;

void LookAndFeel_TirEuro::makeDefault()
{
    LookAndFeel::setDefaultLookAndFeel (this);
    Typeface::clearTypefaceCache();
}

Typeface::Ptr LookAndFeel_TirEuro::getTypefaceForFont (const Font&)
{
    // Every font without a typeface of its own lands here, whatever name, weight or slant it asks
    // for.
    return UiTypeface::getInstance()->tirEuroPlain;
}

Font LookAndFeel_TirEuro::getPopupMenuFont()
{
    // No typeface of its own, so menu items draw in the UI typeface.
    return Font (12.0f);
}

Label* LookAndFeel_TirEuro::createSliderTextBox (Slider& slider)
{
    // The framework's font loader dereferences a face it could not open; an empty font file
    // must stop the build rather than the host.
    static_assert (BinaryData::InconsolataBold_ttfSize > 0, "the slider text-box font is empty");

    // Built afresh for every box and not kept: boxes are made only when a slider is built or
    // changes its look or text-box style.
    Font font (Typeface::createSystemTypefaceFor (BinaryData::InconsolataBold_ttf,
                                                  (size_t) BinaryData::InconsolataBold_ttfSize));
    font.setHeight (14.0f);

    auto* label = new SliderLabelComp();
    label->setJustificationType (Justification::centred);
    label->setKeyboardType (TextInputTarget::decimalKeyboard);

    // A bar slider's box lies over the whole bar, so its label must let the bar show through.
    const bool isBar = slider.isBar();
    const auto textColour = slider.findColour (Slider::textBoxTextColourId);
    const auto backgroundColour = slider.findColour (Slider::textBoxBackgroundColourId);
    const auto outlineColour = slider.findColour (Slider::textBoxOutlineColourId);

    label->setColour (Label::textColourId, textColour);
    label->setColour (Label::backgroundColourId, isBar ? Colours::transparentBlack : backgroundColour);
    label->setColour (Label::outlineColourId, outlineColour);
    label->setColour (TextEditor::textColourId, textColour);
    label->setColour (TextEditor::backgroundColourId, backgroundColour.withAlpha ((uint8) (isBar ? 0xb2 : 0xff)));
    label->setColour (TextEditor::outlineColourId, outlineColour);
    label->setColour (TextEditor::highlightColourId, slider.findColour (Slider::textBoxHighlightColourId));

    label->setFont (font);
    return label;
}

Slider::SliderLayout LookAndFeel_TirEuro::getSliderLayout (Slider& slider)
{
    // The classic V2 layout, named outright: the film-strip knobs rely on a rotary slider without
    // a text box keeping its whole bounds, whatever a newer base class might do.
    return LookAndFeel_V2::getSliderLayout (slider);
}
