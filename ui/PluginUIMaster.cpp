#include "ui/PluginUIMaster.h"

using namespace juce;

namespace
{
// The size everything is laid out at; the editor scales from here.
constexpr int nativeWidth = 1241;
constexpr int nativeHeight = 253;
} // namespace

PluginUIMaster::PluginUIMaster()
{
    // Ours until the first panel installs its own, so that nothing is ever built against the
    // framework's built-in look. The preset bar, built after the front panel, has the last word.
    euroLookAndFeel.makeDefault();

    frontPanel = std::make_unique<PluginUI_Lumora>();
    addAndMakeVisible (frontPanel.get());

    headbar = std::make_unique<PluginUIHeadbar>();
    addAndMakeVisible (headbar.get());

    // The editor fills in the version; the label only reads it out.
    headerText = std::make_unique<Label> ("headerText", translate (""));
    addAndMakeVisible (headerText.get());
    headerText->setFont (Font ("Xolonium", "Regular", 12.0f));
    headerText->setJustificationType (Justification::centredRight);
    headerText->setEditable (false, false, false);
    headerText->setColour (Label::textColourId, Colour (0xff6f6f72));

    // Shown here; the editor hides and disables it until the settings button asks for it.
    geekTweaks = std::make_unique<GeekTweaks>();
    addAndMakeVisible (geekTweaks.get());

    setSize (nativeWidth, nativeHeight);
}

PluginUIMaster::~PluginUIMaster()
{
    // The panels go first, each with its own look; our own look is a member and goes after them.
    frontPanel = nullptr;
    headbar = nullptr;
    headerText = nullptr;
    geekTweaks = nullptr;
}

void PluginUIMaster::paint (Graphics& g) { g.fillAll (Colours::black); }

void PluginUIMaster::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The front panel is one row taller than what is left below the bar; the master clips it.
    frontPanel->setBounds (0, 32, w, 222);
    headbar->setBounds (w / 2 - w / 2, 0, w, 32);
    headerText->setBounds (w - 541, 9, 441, 14);
    geekTweaks->setBounds (w - 420, h / 2 - 125, 350, 250);
}

void PluginUIMaster::buttonClicked (Button*)
{
    // The editor and the preset browser listen to the buttons themselves.
}
