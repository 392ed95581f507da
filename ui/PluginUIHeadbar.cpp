#include "ui/PluginUIHeadbar.h"

#include <BinaryData.h>

#include <array>

using namespace juce;

namespace
{
// The icons are drawn in white; every other state look is a copy with white swapped for one of
// these, so the shapes stay identical and only the colour tells the state.
enum class Tint
{
    none,
    white,
    grey,
    red,
    darkRed
};

// In DrawableButton::setImages order: normal, over, down, disabled, then the same four while on.
using StateTints = std::array<Tint, 8>;

constexpr auto N = Tint::none;
constexpr auto W = Tint::white;
constexpr auto G = Tint::grey;
constexpr auto R = Tint::red;
constexpr auto D = Tint::darkRed;

// Hover red and press dark red everywhere. Bypass reads white while the unit runs (on) and grey
// while bypassed; the theme eye reads white in silver (off) and grey in black (on).
constexpr StateTints bypassTints { G, R, D, W, W, R, D, W };
constexpr StateTints themeTints { W, R, D, G, G, R, D, G };
constexpr StateTints momentaryTints { W, R, D, N, N, N, N, N };
constexpr StateTints staticTints { W, N, N, N, N, N, N, N };

std::unique_ptr<Drawable> tinted (const Drawable& icon, Colour colour)
{
    auto copy = icon.createCopy();
    copy->replaceColour (Colours::white, colour);
    return copy;
}

// The button copies what it is given; the parsed icon and its tinted copies go when this returns.
void setIcon (DrawableButton& button, const char* svg, int svgSize, const StateTints& tints)
{
    const auto icon = Drawable::createFromImageData (svg, (size_t) svgSize);
    jassert (icon != nullptr);

    if (icon == nullptr)
        return;

    const auto grey = tinted (*icon, Colour (0xff585858u));
    const auto red = tinted (*icon, Colours::red);
    const auto darkRed = tinted (*icon, Colours::darkred);

    std::array<const Drawable*, 8> images {};

    for (size_t i = 0; i < images.size(); ++i)
    {
        switch (tints[i])
        {
            case Tint::none:
                images[i] = nullptr;
                break;
            case Tint::white:
                images[i] = icon.get();
                break;
            case Tint::grey:
                images[i] = grey.get();
                break;
            case Tint::red:
                images[i] = red.get();
                break;
            case Tint::darkRed:
                images[i] = darkRed.get();
                break;
        }
    }

    button.setImages (images[0], images[1], images[2], images[3], images[4], images[5], images[6], images[7]);
}
} // namespace

PluginUIHeadbar::PluginUIHeadbar()
{
    // Built last of the panels, so this is the look every default-drawn part of the editor gets.
    euroLookAndFeel.makeDefault();

    const auto makeIconButton = [this] (std::unique_ptr<DrawableButton>& button, const char* name, const String& text)
    {
        button = std::make_unique<DrawableButton> (name, DrawableButton::ImageFitted);
        addAndMakeVisible (button.get());
        // Not drawn in this style; it serves as the button's accessible title.
        button->setButtonText (text);
        button->addListener (this);
    };

    makeIconButton (bypass, "bypass", translate ("new button"));
    setIcon (*bypass, BinaryData::power_svg, BinaryData::power_svgSize, bypassTints);

    makeIconButton (settings, "settings", translate ("new button"));
    setIcon (*settings, BinaryData::gear_svg, BinaryData::gear_svgSize, momentaryTints);

    makeIconButton (theme, "theme", translate ("new button"));
    setIcon (*theme, BinaryData::eye_svg, BinaryData::eye_svgSize, themeTints);

    makeIconButton (presetPrevious, "presetPrevious", translate ("new button"));
    setIcon (*presetPrevious, BinaryData::arrowLeft_svg, BinaryData::arrowLeft_svgSize, momentaryTints);

    makeIconButton (presetNext, "presetNext", translate ("new button"));
    setIcon (*presetNext, BinaryData::arrowRight_svg, BinaryData::arrowRight_svgSize, momentaryTints);

    makeIconButton (presetCopy, "presetCopy", String());
    setIcon (*presetCopy, BinaryData::copy_svg, BinaryData::copy_svgSize, momentaryTints);

    // The compare pair: transparent at rest so only the hover and press highlight shows, and the
    // letter of the slot that is off dimmed.
    const auto makeCompareButton = [this] (std::unique_ptr<TextButton>& button, const char* name, const String& text,
                                           const String& tooltip, int connectedEdge)
    {
        button = std::make_unique<TextButton> (name);
        addAndMakeVisible (button.get());
        button->setTooltip (tooltip);
        button->setButtonText (text);
        button->setConnectedEdges (connectedEdge);
        button->setRadioGroupId (1);
        button->addListener (this);
        button->setColour (TextButton::buttonColourId, Colour (0x00000000u));
        button->setColour (TextButton::buttonOnColourId, Colour (0x00000000u));
        button->setColour (TextButton::textColourOffId, Colour (0xff595959u));
    };

    makeCompareButton (presetA, "presetA", translate ("A"), translate ("Compare A"), Button::ConnectedOnRight);
    makeCompareButton (presetB, "presetB", translate ("B"), translate ("Compare B"), Button::ConnectedOnLeft);

    tirvelK = std::make_unique<ImageButton> ("tirvelK");
    addAndMakeVisible (tirvelK.get());
    tirvelK->setButtonText (String());
    tirvelK->addListener (this);
    {
        // One image for every state, so hovering or pressing the logo shows nothing.
        const auto logo = ImageCache::getFromMemory (BinaryData::logo_png, BinaryData::logo_pngSize);
        tirvelK->setImages (false, true, true, logo, 1.0f, Colours::transparentBlack, Image(), 1.0f,
                            Colours::transparentBlack, Image(), 1.0f, Colours::transparentBlack, 0.0f);
    }

    // The preset browser writes the preset name in later.
    presetSelect = std::make_unique<TextButton> ("presetSelect");
    addAndMakeVisible (presetSelect.get());
    presetSelect->setButtonText (String());
    presetSelect->addListener (this);
    presetSelect->setColour (TextButton::buttonColourId, Colour (0xff333336u));

    presetSelect->setLookAndFeel (&presetBrowserLookAndFeel);
    presetA->setLookAndFeel (&presetBrowserLookAndFeel);
    presetB->setLookAndFeel (&presetBrowserLookAndFeel);

    // Lies over the right end of the preset name; clicks fall through to presetSelect beneath.
    makeIconButton (presetUpDownIcon, "presetUpDownIcon", translate ("new button"));
    setIcon (*presetUpDownIcon, BinaryData::arrowsUpDown_svg, BinaryData::arrowsUpDown_svgSize, staticTints);
    presetUpDownIcon->setInterceptsMouseClicks (false, false);

    setSize (1241, 32);

    bypass->setClickingTogglesState (true);
    presetA->setClickingTogglesState (true);
    presetB->setClickingTogglesState (true);
    theme->setClickingTogglesState (true);
}

PluginUIHeadbar::~PluginUIHeadbar()
{
    presetPrevious = nullptr;
    bypass = nullptr;
    settings = nullptr;
    theme = nullptr;
    presetCopy = nullptr;
    presetNext = nullptr;
    presetA = nullptr;
    presetB = nullptr;
    tirvelK = nullptr;
    presetSelect = nullptr;
}

void PluginUIHeadbar::paint (Graphics& g) { g.fillAll (Colour (0xff141414u)); }

void PluginUIHeadbar::resized()
{
    const int w = getWidth();
    const int half = getHeight() / 2;

    // The left group keeps its place; the right-hand icons keep their distance from the right edge.
    tirvelK->setBounds (7, half - 10, 26, 20);
    presetSelect->setBounds (53, half - 10, 222, 20);
    presetUpDownIcon->setBounds (257, half - 8, 15, 16);
    presetPrevious->setBounds (280, half - 9, 12, 19);
    presetNext->setBounds (297, half - 9, 12, 19);
    presetA->setBounds (310, half - 11, 22, 22);
    presetB->setBounds (337, half - 11, 22, 22);
    presetCopy->setBounds (369, half - 9, 18, 18);
    theme->setBounds (w - 84, half - 9, 23, 18);
    settings->setBounds (w - 56, half - 12, 23, 25);
    bypass->setBounds (w - 28, half - 11, 23, 23);
}

void PluginUIHeadbar::buttonClicked (Button*) {}
