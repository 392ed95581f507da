// The front-panel backgrounds: brushed or anodised metal, the printed legends and scales, the VU
// bezel and the nearly clear window through which the meter face shows.

#include "ArtworkCommon.h"
#include "PanelLayout.h"

#include <vector>

namespace lumora::artwork
{
// Fills every pixel with an opaque grey made of five parts: the base level, a vertical shade, a
// slow drift per row, a horizontal streak and a per-pixel grain. The sum is clamped to 0..255, and
// blue is set a few levels above red and green. Each finish has its own fixed seed, so the same
// texture comes out on every run.
void fillBrushedMetal (juce::Image& image, bool silver)
{
    const int w = image.getWidth(), h = image.getHeight();
    juce::Random random (silver ? 3181 : 3182);

    // Brushing leaves long horizontal streaks: smoothed noise along each row, rows drifting
    // slowly against each other, and a fine grain on top.
    const int window = 64;
    // The buffer holds `window` extra samples so the sliding sum can read index x + window up to
    // the last column. For example, w = 2520 gives 2584 samples, and the last read is at 2519 + 64
    // = 2583.
    std::vector<float> noise ((size_t) (w + window));
    std::vector<float> streak ((size_t) w);
    // A sum of 64 uniform values in -1..1 has a spread of sqrt(64) * 0.577, about 4.6, where 0.577
    // is the spread of one such value. Multiplying by this norm brings the streak to unit spread,
    // so streakAmount is its spread in grey levels.
    const float norm = std::sqrt ((float) window) / 0.577f / (float) window;

    const float base = silver ? 188.0f : 27.0f;
    const float rowAmount = silver ? 7.0f : 2.0f;
    const float streakAmount = silver ? 6.0f : 2.2f;
    const float grainAmount = silver ? 3.0f : 1.4f;

    // The map is write-only because the loops below set every pixel, so the old contents are never
    // needed.
    juce::Image::BitmapData data (image, juce::Image::BitmapData::writeOnly);
    float row = 0.0f;

    for (int y = 0; y < h; ++y)
    {
        // A one-pole smoother keeps 80% of the previous row's offset and mixes in 20% fresh noise.
        // Neighbouring rows therefore differ only slightly while the offset wanders over many
        // rows. It starts at 0, so the first rows sit near the base level.
        row = 0.8f * row + 0.2f * (random.nextFloat() * 2.0f - 1.0f) * 2.2f;

        // Fresh noise for every row keeps the streaks from lining up vertically.
        for (auto& n : noise)
            n = random.nextFloat() * 2.0f - 1.0f;

        float sum = 0.0f;

        // Prime the running sum with the first window of samples, so streak[0] is the sum of
        // noise[0..63].
        for (int i = 0; i < window; ++i)
            sum += noise[(size_t) i];

        for (int x = 0; x < w; ++x)
        {
            streak[(size_t) x] = sum * norm;
            // This is a running box sum, so streak[x] holds noise[x..x+63]. Each step adds the
            // sample coming in and drops the one leaving, so each column costs two operations
            // instead of 64.
            sum += noise[(size_t) (x + window)] - noise[(size_t) x];
        }

        // Light falls from above: the top edge is a little brighter.
        const float shade = (silver ? 14.0f : 5.0f) * (0.5f - (float) y / (float) h);

        for (int x = 0; x < w; ++x)
        {
            const float v = base + shade + row * rowAmount + streak[(size_t) x] * streakAmount
                            + (random.nextFloat() * 2.0f - 1.0f) * grainAmount;
            const auto level = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v));
            const auto blue = (juce::uint8) juce::jlimit (0, 255, juce::roundToInt (v + (silver ? 3.0f : 2.0f)));
            // Alpha is always 255, so the metal is fully opaque until cutVuWindow lowers it inside
            // the window.
            data.setPixelColour (x, y, juce::Colour (level, level, blue, (juce::uint8) 255));
        }
    }
}

namespace
{
// main is used for legends and major marks, soft for minor graduations and secondary text, accent
// for highlighted legends, and rule for the section title lines.
struct Inks
{
    juce::Colour main, soft, accent, rule;
};

// The silver finish gets dark inks and the black finish gets light ones, so the print stands out
// against either metal.
Inks inksFor (bool silver)
{
    if (silver)
        return { juce::Colour (0xff17171a), juce::Colour (0xff38383d), juce::Colour (0xffa8231b),
                 juce::Colour (0xff2a2a2e) };

    return { juce::Colour (0xffeeeeea), juce::Colour (0xffb4b4b0), juce::Colour (0xffe5493d),
             juce::Colour (0xffc8c8c4) };
}

// Draws a screw head of radius 5: an offset shadow, a diagonally lit dome, a thin dark rim, and a
// cross slot made of two grooves at `angle` and `angle` plus 90 degrees.
void drawScrew (juce::Graphics& g, juce::Point<float> c, float angle)
{
    const float r = 5.0f;
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillEllipse (c.x - r - 0.6f, c.y - r + 0.2f, r * 2.0f + 1.2f, r * 2.0f + 1.2f);
    juce::ColourGradient head (juce::Colour (0xffe4e4e6), c.x - 2.0f, c.y - r, juce::Colour (0xff5a5a5e), c.x + 2.0f,
                               c.y + r, false);
    g.setGradientFill (head);
    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.4f);

    // Each groove is a dark 1.2-wide line with a 0.25-wide light line over it, drawn slightly
    // shorter so the dark ends still show.
    for (float a : { angle, angle + juce::MathConstants<float>::halfPi })
    {
        g.setColour (juce::Colour (0xff26262a));
        g.drawLine (juce::Line<float> (polar (c, 3.4f, a), polar (c, -3.4f, a)), 1.2f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        g.drawLine (juce::Line<float> (polar (c, 3.4f, a), polar (c, -3.4f, a))
                        .withShortenedStart (0.2f)
                        .withShortenedEnd (0.2f)
                        .reversed(),
                    0.25f);
    }
}

// Centres the title between left and right at height y. A rule runs from each end to within 4
// units of the text, and a 3-unit tick hangs down at each end. The font built here has the same
// face, height and kerning as the drawCentredText call, so the measured width matches the drawn
// text.
void drawSectionTitle (juce::Graphics& g, const Fonts& fonts, const Inks& ink, const juce::String& text, float left,
                       float right, float y)
{
    const float centre = 0.5f * (left + right);
    juce::Font font (fonts.bold);
    font.setHeight (6.2f);
    font.setExtraKerningFactor (0.16f);
    // For example, with left 102 and right 250 the centre is 176, and the rules stop at 176 minus
    // or plus this half-width.
    const float half = 0.5f * font.getStringWidthFloat (text) + 4.0f;

    drawCentredText (g, text, { centre, y }, 6.2f, fonts.bold, ink.main, 0.16f);
    g.setColour (ink.rule);
    g.drawLine (left, y, centre - half, y, 0.6f);
    g.drawLine (centre + half, y, right, y, 0.6f);
    g.drawLine (left, y, left, y + 3.0f, 0.6f);
    g.drawLine (right, y, right, y + 3.0f, 0.6f);
}

void drawKnobScale (juce::Graphics& g, const Fonts& fonts, const Inks& ink, const KnobPlacement& knob)
{
    const auto c = knob.centre();

    // A fine graduation every 13.5 degrees, then the values the control really points at.
    for (int i = 0; i <= 20; ++i)
    {
        // There are 21 dots at evenly spaced proportions, 270/20 = 13.5 degrees apart. They ignore
        // the skew, so they mark angle, not value.
        const float a = knobAngle ((float) i / 20.0f);
        g.setColour (ink.soft);
        g.fillEllipse (juce::Rectangle<float> (1.0f, 1.0f).withCentre (polar (c, 31.2f, a)));
    }

    for (auto& [value, text] : knob.labels)
    {
        // Each label sits at the skewed proportion, so the print matches the control. For
        // THRESHOLD (-20..20, mid 5.2), the value 5.2 gives a linear 0.63 and a skew of 1.5, and
        // 0.63^1.5 = 0.5 points straight up. The value 0 gives 0.5^1.5 = 0.354, which is about
        // -39.5 degrees.
        const float p = knob.proportion (value);
        const float a = knobAngle (p);

        // The tick is drawn before the skip test below, so a lower-row value keeps its tick even
        // when its text is left out.
        g.setColour (ink.main);
        g.drawLine (juce::Line<float> (polar (c, 29.8f, a), polar (c, 33.4f, a)), 0.9f);

        // The lower row's top labels would sit under the switches above them.
        if (! knob.upperRow && std::abs (juce::radiansToDegrees (a)) < 24.0f)
            continue;

        // |sin a| is 0 at the top and 1 at three and nine o'clock. Labels beside the knob
        // therefore sit up to 1.5 units further out than the one at the top.
        const float labelRadius = 38.5f + 1.5f * std::abs (std::sin (a));
        drawCentredText (g, text, polar (c, labelRadius, a), 5.6f, fonts.regular, ink.main);
    }

    // The name centred over (or under) the knob, its unit small beside it.
    const juce::String name (knob.name);
    // Upper-row names go 48 units above the knob centre, and lower-row names go 34 units below it.
    const juce::Point<float> namePos (c.x, knob.upperRow ? c.y - 48.0f : c.y + 34.0f);
    drawCentredText (g, name, namePos, 6.4f, fonts.bold, ink.main, 0.1f);

    // A knob with an empty unit string, such as RATIO, prints its name alone.
    if (juce::String (knob.unit).isNotEmpty())
    {
        juce::Font nameFont (fonts.bold);
        nameFont.setHeight (6.4f);
        nameFont.setExtraKerningFactor (0.1f);
        juce::Font unitFont (fonts.regular);
        unitFont.setHeight (4.8f);
        // The name is centred on the knob. This x puts the unit's centre so that its left edge
        // starts 2.5 units after the end of the name.
        const float x = namePos.x + 0.5f * nameFont.getStringWidthFloat (name) + 2.5f
                        + 0.5f * unitFont.getStringWidthFloat (knob.unit);
        drawCentredText (g, knob.unit, { x, namePos.y + 0.3f }, 4.8f, fonts.regular, ink.soft);
    }
}

void drawFaderScale (juce::Graphics& g, const Fonts& fonts, const Inks& ink, const FaderPlacement& fader, bool silver)
{
    const float x = fader.centreX();
    // faderCapY falls as the proportion rises, so +range gives the top. Proportion 1 gives 136 -
    // 122 = 14 and 0 gives 136, so a fader at y 35 runs from 49 down to 171.
    const float top = fader.capY (fader.range), bottom = fader.capY (-fader.range);

    // The slot the cap rides in.
    juce::Rectangle<float> slot (x - 1.6f, top - 6.0f, 3.2f, bottom - top + 12.0f);
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (slot, 1.6f);
    g.setColour (silver ? juce::Colours::white.withAlpha (0.7f) : juce::Colours::white.withAlpha (0.22f));
    // A thin light line just under the slot's bottom edge.
    g.drawLine (slot.getX(), slot.getBottom() + 0.4f, slot.getRight(), slot.getBottom() + 0.4f, 0.5f);

    // On black anodising the slot needs a machined rim to read at all.
    if (! silver)
    {
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.drawRoundedRectangle (slot.expanded (0.6f), 2.0f, 0.5f);
    }

    // Ticks at each quarter of the range, the centre detent longer.
    for (int i = 0; i <= 8; ++i)
    {
        // With mid 0 the skew works out to 1, so the scale is linear and the nine ticks are 122/8
        // = 15.25 units apart. For range 24 they fall every 6 dB: 0 dB (i = 4) is the longest,
        // even i are 4.5 long and odd i are 3.
        const float v = -fader.range + fader.range * 2.0f * (float) i / 8.0f;
        const float y = fader.capY (v);
        const float len = i == 4 ? 6.5f : (i % 2 == 0 ? 4.5f : 3.0f);
        g.setColour (i == 4 ? ink.main : ink.soft);
        g.drawLine (x - 4.0f - len, y, x - 4.0f, y, i == 4 ? 0.8f : 0.5f);
        g.drawLine (x + 4.0f, y, x + 4.0f + len, y, i == 4 ? 0.8f : 0.5f);
    }

    // The end labels are the rounded range with an explicit sign, placed 10.5 units beyond each
    // end of the travel.
    const auto rangeText = juce::String (juce::roundToInt (fader.range));
    drawCentredText (g, "+" + rangeText, { x, top - 10.5f }, 5.2f, fonts.regular, ink.main);
    drawCentredText (g, "-" + rangeText, { x, bottom + 10.5f }, 5.2f, fonts.regular, ink.main);
    // The frequency and shape legends sit at fixed panel heights, the same for every fader.
    drawCentredText (g, fader.frequency, { x, 201.0f }, 6.0f, fonts.bold, ink.main);
    drawCentredText (g, fader.shape, { x, 209.5f }, 4.4f, fonts.regular, ink.soft, 0.1f);
}
} // namespace

// Draws all of the print in panel coordinates, back to front: panel edges, screws, the left cheek,
// section titles, knob, switch and fader scales, the meter scale and recesses, the VU bezel, and
// the legends under the meter. The bezel fills its whole window area, and cutVuWindow later makes
// that area see-through.
void drawPanelPrint (juce::Graphics& g, const Fonts& fonts, bool silver)
{
    const auto ink = inksFor (silver);

    // Machined edges of the panel.
    g.setColour (juce::Colours::white.withAlpha (silver ? 0.55f : 0.14f));
    // The lines run from -7 to 1248, the same 1255-unit span that panelToBackground stretches over
    // the image, so they reach both image edges.
    g.drawLine (-7.0f, 0.6f, 1248.0f, 0.6f, 1.0f);
    g.setColour (juce::Colours::black.withAlpha (silver ? 0.35f : 0.6f));
    g.drawLine (-7.0f, 221.4f, 1248.0f, 221.4f, 1.0f);

    // The slot angle comes from each screw's position, so the screws point different ways but stay
    // the same between runs. For example, (14, 14) gives 0.4 + 0.14 + 0.28 = 0.82 rad.
    for (auto c : { juce::Point<float> (14.0f, 14.0f), juce::Point<float> (14.0f, 208.0f),
                    juce::Point<float> (1227.0f, 14.0f), juce::Point<float> (1227.0f, 208.0f) })
        drawScrew (g, c, 0.4f + c.x * 0.01f + c.y * 0.02f);

    // Left cheek: model and maker.
    drawCentredText (g, "MX-318", { 58.0f, 96.0f }, 15.0f, fonts.bold, ink.main, 0.02f);
    drawCentredText (g, "TWIN SIGNAL PATH", { 58.0f, 110.0f }, 4.8f, fonts.regular, ink.soft, 0.18f);
    drawCentredText (g, "TUBE CHANNEL", { 58.0f, 117.0f }, 4.8f, fonts.regular, ink.soft, 0.18f);
    g.setColour (ink.accent);
    g.fillRect (30.0f, 124.0f, 56.0f, 1.2f);

    // Section titles.
    drawSectionTitle (g, fonts, ink, "OPTICAL COMPRESSOR", 102.0f, 250.0f, 7.0f);
    drawSectionTitle (g, fonts, ink, "SIDE-CHAIN EQ", 262.0f, 415.0f, 7.0f);
    drawSectionTitle (g, fonts, ink, "DYNAMICS", 426.0f, 498.0f, 7.0f);
    drawSectionTitle (g, fonts, ink, "GRAPHIC EQUALISER", 752.0f, 962.0f, 7.0f);
    drawSectionTitle (g, fonts, ink, "OUTPUT", 985.0f, 1150.0f, 7.0f);

    for (auto& knob : knobLayout())
        drawKnobScale (g, fonts, ink, knob);

    // Push-switch legends sit between the upper knobs and the switches.
    for (auto& sw : switchLayout())
        drawCentredText (g, sw.label, { sw.bounds.getCentreX(), 99.5f }, 5.4f, fonts.bold, ink.main, 0.08f);

    // The GR legend has no entry in switchLayout, so it is placed by hand on the same line as the
    // switch legends.
    drawCentredText (g, "GR", { 333.0f, 99.5f }, 5.4f, fonts.bold, ink.main, 0.08f);

    for (auto& fader : faderLayout())
        drawFaderScale (g, fonts, ink, fader, silver);

    // Output meters: the dB scale between the two columns.
    {
        // The top of the meter frame on the panel. meterYForProportion gives positions inside the
        // frame, from 3 at the top to 134 at the bottom.
        const float meterY = 38.0f;
        const float labels[] = { -30.0f, -20.0f, -10.0f, -3.0f, 0.0f, 10.0f, 20.0f, 30.0f };

        for (auto v : labels)
        {
            // -3 dB maps to proportion 0.5, which gives a frame y of 68.5 and a panel y of 106.5.
            // 0 dB gives 0.5^0.868 = 0.548, which gives 62.2 and 100.2.
            const float y = meterY + meterYForProportion (meterProportion (v));
            const juce::String text =
                v > 0.0f ? "+" + juce::String (juce::roundToInt (v)) : juce::String (juce::roundToInt (v));
            drawCentredText (g, text, { 1022.0f, y }, 4.4f, fonts.regular, v >= 0.0f ? ink.accent : ink.main);
            g.setColour (ink.soft);
            g.drawLine (996.0f, y, 999.5f, y, 0.5f);
            g.drawLine (1044.5f, y, 1048.0f, y, 0.5f);
        }

        drawCentredText (g, "L", { 1008.0f, 182.0f }, 6.0f, fonts.bold, ink.main);
        drawCentredText (g, "R", { 1036.0f, 182.0f }, 6.0f, fonts.bold, ink.main);
        drawCentredText (g, "dB", { 1022.0f, 182.0f }, 4.4f, fonts.regular, ink.soft);
        drawCentredText (g, "LEVEL", { 1022.0f, 30.0f }, 5.2f, fonts.bold, ink.main, 0.12f);

        // Recess around each meter.
        for (float x : { 1001.0f, 1029.0f })
        {
            g.setColour (juce::Colours::black.withAlpha (0.6f));
            // The recess is 17 wide and 140 high, starting 1.5 units before the column, with a
            // light line along its bottom edge.
            g.fillRoundedRectangle ({ x - 1.5f, meterY - 1.5f, 17.0f, 140.0f }, 2.5f);
            g.setColour (juce::Colours::white.withAlpha (silver ? 0.6f : 0.15f));
            g.drawLine (x - 1.0f, meterY + 138.6f, x + 15.0f, meterY + 138.6f, 0.5f);
        }
    }

    drawCentredText (g, "POWER", { 1111.0f, 212.0f }, 5.6f, fonts.bold, ink.main, 0.12f);

    // VU meter bezel: the face shows through the window cut afterwards.
    {
        // The window is the face reduced by 5, which gives (530, 28, 180, 95). The bezel reaches 7
        // beyond it, to (523, 21, 194, 109).
        const auto window = vuWindowBounds();
        const auto outer = window.expanded (7.0f);
        juce::Path bezel;
        bezel.addRoundedRectangle (outer, 7.0f);
        juce::Path hole;
        hole.addRoundedRectangle (window, vuWindowCorner);

        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The shadow is the bezel's shape moved 0.8 right and 1.8 down, so it shows only below and
        // to the right.
        g.fillRoundedRectangle (outer.translated (0.8f, 1.8f), 7.0f);

        juce::ColourGradient frame (juce::Colour (0xff6e6e72), 0.0f, outer.getY(), juce::Colour (0xff0d0d0e), 0.0f,
                                    outer.getBottom(), false);
        frame.addColour (0.5, juce::Colour (0xff2a2a2d));
        g.setGradientFill (frame);
        g.fillPath (bezel);

        g.setColour (juce::Colours::white.withAlpha (0.3f));
        g.drawRoundedRectangle (outer.reduced (0.5f), 6.5f, 0.6f);
        g.setColour (juce::Colour (0xff050505));
        // A dark 2-wide lip just outside the window edge, drawn with a corner 1 larger so it
        // follows the window's curve.
        g.drawRoundedRectangle (window.expanded (1.2f), vuWindowCorner + 1.0f, 2.0f);

        // A small screw sits 4.5 units in from each corner of the bezel, with a single slot line.
        for (auto c : { outer.getTopLeft() + juce::Point<float> (4.5f, 4.5f),
                        outer.getTopRight() + juce::Point<float> (-4.5f, 4.5f),
                        outer.getBottomLeft() + juce::Point<float> (4.5f, -4.5f),
                        outer.getBottomRight() + juce::Point<float> (-4.5f, -4.5f) })
        {
            g.setColour (juce::Colour (0xff9a9a9e));
            g.fillEllipse (juce::Rectangle<float> (3.0f, 3.0f).withCentre (c));
            g.setColour (juce::Colours::black.withAlpha (0.7f));
            g.drawLine (c.x - 1.2f, c.y, c.x + 1.2f, c.y, 0.5f);
        }
    }

    // Under the meter: the product's name, the maker and the power lamp's legend.
    drawCentredText (g, "LUMORA", { 621.0f, 146.0f }, 15.0f, fonts.bold, ink.main, 0.22f);
    drawCentredText (g, "STEREO TUBE CHANNEL PROCESSOR", { 621.0f, 158.0f }, 4.6f, fonts.regular, ink.soft, 0.2f);
    drawCentredText (g, "TIRVEL", { 566.0f, 186.0f }, 7.0f, fonts.bold, ink.accent, 0.2f);
    drawCentredText (g, "POWER", { 676.0f, 186.0f }, 5.6f, fonts.bold, ink.main, 0.12f);
}

// Draws the window shape into a single-channel mask in background pixels, using the same transform
// as the background. Each covered pixel is then blended toward the glass colour and its alpha
// lowered, both in step with its coverage, so the window's edge stays antialiased. Uncovered
// pixels keep their opaque metal.
void cutVuWindow (juce::Image& background)
{
    // Coverage of the window in background pixels, antialiased like any other drawing.
    juce::Image mask (juce::Image::SingleChannel, background.getWidth(), background.getHeight(), true);
    {
        juce::Graphics g (mask);
        // This maps panel units to pixels as x -> (x + 7) * 2520/1255 and y -> (y + 9) * 2. The
        // window's left edge at 530 lands near pixel 1078, and its top at 28 lands at pixel 74.
        g.addTransform (panelToBackground());
        g.setColour (juce::Colours::white);
        g.fillRoundedRectangle (vuWindowBounds(), vuWindowCorner);
    }

    constexpr int windowAlpha = 14;
    const juce::Colour glass (0xffe8eef4);

    const juce::Image::BitmapData m (mask, juce::Image::BitmapData::readOnly);
    juce::Image::BitmapData data (background, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < background.getHeight(); ++y)
    {
        for (int x = 0; x < background.getWidth(); ++x)
        {
            const float cover = m.getPixelColour (x, y).getFloatAlpha();

            if (cover <= 0.0f)
                continue;

            const auto panel = data.getPixelColour (x, y);
            const auto colour = panel.interpolatedWith (glass, cover);
            // Full coverage gives 255 - 241 = 14. A quarter coverage gives 255 - 60.25, which
            // rounds to 195, so edge pixels fade from opaque to glass.
            const int alpha = juce::roundToInt (255.0f - cover * (float) (255 - windowAlpha));
            data.setPixelColour (x, y, colour.withAlpha ((juce::uint8) alpha));
        }
    }
}
} // namespace lumora::artwork
