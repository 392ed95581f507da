/*
 * Builds a fixed settings panel: the constructor creates every child control, gives it its fonts,
 * colours and combo-box items, and registers the panel as listener on the Save button, both
 * quality boxes and the tooltip toggle. resized() places most children from the current width and
 * height, paint() draws a rounded card under them, and both listener callbacks are empty. The
 * children are public members, so other code reaches the controls directly.
 */
#include "ui/GeekTweaks.h"

using namespace juce;

namespace
{
// No typeface of its own: it resolves through the default look to the product's UI face.
Font regularFont (float height) { return Font (height, Font::plain).withTypefaceStyle ("Regular"); }

void setUpLabel (Label& label, float fontHeight, Justification justification)
{
    label.setFont (regularFont (fontHeight));
    label.setJustificationType (justification);
    // All three flags off: neither a single nor a double click opens an editor, so these labels
    // stay read-only.
    label.setEditable (false, false, false);
}

void setUpGroup (GroupComponent& group)
{
    group.setTextLabelPosition (Justification::centredLeft);
    group.setColour (GroupComponent::outlineColourId, Colour (0x58cacacau));
}

// The item ids are the quality parameters' own values, so the editor can select and store them
// without a lookup.
void setUpQualityBox (ComboBox& box)
{
    box.setTooltip (translate ("Changes to this setting are refreshed when you click the Save button below."));
    box.setEditableText (false);
    box.setJustificationType (Justification::centredLeft);
    // JUCE reserves item id 0 to mean "nothing selected", so the ids start at 1.
    box.addItem (translate ("Draft"), 1);
    box.addItem (translate ("Good"), 2);
    box.addItem (translate ("Best"), 3);
}
} // namespace

GeekTweaks::GeekTweaks()
{
    OversamplingSettings = std::make_unique<GroupComponent> ("OversamplingSettings", translate ("Quality"));
    addAndMakeVisible (OversamplingSettings.get());
    setUpGroup (*OversamplingSettings);

    crushLabel = std::make_unique<Label> ("crushLabel", translate ("Settings"));
    addAndMakeVisible (crushLabel.get());
    setUpLabel (*crushLabel, 22.0f, Justification::centredLeft);
    // Placed here rather than in resized(), so this heading keeps its spot at the top left
    // whatever the panel's size.
    crushLabel->setBounds (10, 10, 176, 24);

    osOnlineLabel = std::make_unique<Label> ("osOnlineLabel", translate ("Online"));
    addAndMakeVisible (osOnlineLabel.get());
    setUpLabel (*osOnlineLabel, 14.0f, Justification::centredLeft);

    SaveSettings = std::make_unique<TextButton> ("SaveSettings");
    addAndMakeVisible (SaveSettings.get());
    SaveSettings->setButtonText (translate ("Save"));
    SaveSettings->addListener (this);
    SaveSettings->setColour (TextButton::buttonColourId, Colour (0xff263238u));

    oversamplingOnline = std::make_unique<ComboBox> ("oversamplingOnline");
    addAndMakeVisible (oversamplingOnline.get());
    setUpQualityBox (*oversamplingOnline);
    oversamplingOnline->addListener (this);

    osOfflineLabel = std::make_unique<Label> ("osOfflineLabel", translate ("Offline"));
    addAndMakeVisible (osOfflineLabel.get());
    setUpLabel (*osOfflineLabel, 14.0f, Justification::centredLeft);

    oversamplingOffline = std::make_unique<ComboBox> ("oversamplingOffline");
    addAndMakeVisible (oversamplingOffline.get());
    setUpQualityBox (*oversamplingOffline);
    oversamplingOffline->addListener (this);

    UISettings = std::make_unique<GroupComponent> ("UISettings", translate ("User Interface"));
    addAndMakeVisible (UISettings.get());
    setUpGroup (*UISettings);

    showTooltips = std::make_unique<ToggleButton> ("showTooltips");
    addAndMakeVisible (showTooltips.get());
    showTooltips->setButtonText (translate ("Show Tooltips"));
    showTooltips->setTooltip (translate ("Shows or hides potentially annoying tooltips."));
    showTooltips->addListener (this);
    // Starts ticked without sending a notification, so no listener fires while the panel is still
    // being built.
    showTooltips->setToggleState (true, dontSendNotification);
    showTooltips->setColour (ToggleButton::textColourId, Colours::white);

    // A placeholder until the editor's first refresh writes the real figure.
    latency = std::make_unique<Label> ("latency", translate ("Realtime Latency: x Samples"));
    addAndMakeVisible (latency.get());
    setUpLabel (*latency, 14.0f, Justification::centred);

    // Must come last: setSize triggers resized(), which dereferences every child member, so each
    // one has to exist by then.
    setSize (350, 250);
}

GeekTweaks::~GeekTweaks()
{
    // Resets the children one by one in declaration order, before the Component base destructor
    // runs; the default member destruction would go in reverse order.
    OversamplingSettings = nullptr;
    crushLabel = nullptr;
    osOnlineLabel = nullptr;
    SaveSettings = nullptr;
    oversamplingOnline = nullptr;
    osOfflineLabel = nullptr;
    oversamplingOffline = nullptr;
    UISettings = nullptr;
    showTooltips = nullptr;
    latency = nullptr;
}

void GeekTweaks::paint (Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();

    // Only the rounded card is painted; what lies beneath shows around it.
    const Rectangle<float> card ((float) (w / 2 - (w - 5) / 2), (float) (h / 2 - (h - 5) / 2), (float) (w - 5),
                                 (float) (h - 5));

    // Integer division leaves the card inset unevenly: with w = 350 and h = 250, x = 175 - 172 =
    // 3, y = 125 - 122 = 3 and the size is 345 by 245, so 2 px remain on the right and bottom.
    g.setColour (Colour (0xff141414u));
    g.fillRoundedRectangle (card, 2.0f);

    g.setColour (Colour (0xe2000000u));
    g.drawRoundedRectangle (card, 2.0f, 1.0f);
}

void GeekTweaks::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    const int inner = w - 44;
    // With w = 350: inner = 306 and column = roundToInt (122.0) = 122, so the offline box starts
    // at x = 188 and ends at 310.
    const int column = roundToInt ((float) inner * 0.3987f);

    OversamplingSettings->setBounds (20, 46, inner, 94);
    osOnlineLabel->setBounds (40, 66, 115, 18);
    // Centred on the width and anchored to the bottom edge: with 350 by 250 it lands at (150,
    // 209).
    SaveSettings->setBounds (w / 2 - 25, h - 41, 50, 26);
    oversamplingOnline->setBounds (40, 84, column, 24);
    osOfflineLabel->setBounds (column + 66, 66, 115, 18);
    oversamplingOffline->setBounds (column + 66, 84, column, 24);
    UISettings->setBounds (20, 145, inner, 59);
    showTooltips->setBounds (40, 167, 150, 24);
    // Sits inside the quality group (y 46 to 140): with w = 350, x = 153 - 114 = 39 and the label
    // spans up to 307.
    latency->setBounds (inner / 2 - 114, 113, 268, 18);
}

// The registrations in the constructor reach these handlers, but they act on nothing.
void GeekTweaks::buttonClicked (Button*) {}

void GeekTweaks::comboBoxChanged (ComboBox*) {}
