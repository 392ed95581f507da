// Draws every bitmap of the MX-318 front panel and preset bar.
//
// Usage: lumora_artwork <output folder> <regular font file> <bold font file> [<preview folder>]
//
// All artwork is made at double density: the editor draws it at half size. Every drawing below
// therefore works in front-panel units (the editor's own pixels) under a transform of two image
// pixels per unit, so that positions read like the editor's layout.

#include "ArtworkCommon.h"
#include "PanelLayout.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <vector>

namespace lumora::artwork
{
//==============================================================================
// Knob film strip: 102 frames of 116 x 116, a black knurled skirt with a machined aluminium cap.

static void drawKnob (juce::Graphics& g, float angleRadians)
{
    // The frame is 116 pixels, 58 units at two pixels per unit, so the knob sits at its centre.
    const juce::Point<float> c (29.0f, 29.0f);

    // Soft drop shadow on the panel.
    {
        // A radial shadow centred 1.5 units below the knob and fading out at radius 28.5; the
        // extra stop keeps it dark for 82% of the way before it fades.
        juce::ColourGradient shadow (juce::Colours::black.withAlpha (0.55f), c.x, c.y + 1.5f,
                                     juce::Colours::transparentBlack, c.x + 28.5f, c.y + 1.5f, true);
        shadow.addColour (0.82, juce::Colours::black.withAlpha (0.45f));
        g.setGradientFill (shadow);
        g.fillEllipse (c.x - 28.5f, c.y - 27.0f, 57.0f, 57.0f);
    }

    // Skirt.
    const float skirt = 25.0f;
    {
        juce::ColourGradient body (juce::Colour (0xff4a4a4e), c.x, c.y - skirt, juce::Colour (0xff0c0c0d), c.x,
                                   c.y + skirt, false);
        g.setGradientFill (body);
        g.fillEllipse (c.x - skirt, c.y - skirt, skirt * 2.0f, skirt * 2.0f);
    }

    // Knurling turns with the knob; each ridge catches the light from above.
    for (int i = 0; i < 72; ++i)
    {
        // Each ridge's angle includes the knob's rotation, so the ridges move with the knob while
        // their brightness, peaking at twelve o'clock where cos is 1, stays fixed to the light:
        // grey runs from 0.12 at the bottom to 0.47 at the top.
        const float a = angleRadians + (float) i * juce::MathConstants<float>::twoPi / 72.0f;
        const float lit = 0.5f + 0.5f * std::cos (a);
        g.setColour (juce::Colour::greyLevel (0.12f + 0.35f * lit).withAlpha (0.85f));
        g.drawLine (juce::Line<float> (polar (c, 20.8f, a), polar (c, skirt - 0.4f, a)), 0.55f);
    }

    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.drawEllipse (c.x - skirt, c.y - skirt, skirt * 2.0f, skirt * 2.0f, 0.6f);

    // Skirt index line.
    g.setColour (juce::Colour (0xfff2f2ee));
    // The white index line lies across the skirt, from radius 20.5 out to just inside its edge,
    // along the knob's angle.
    g.drawLine (juce::Line<float> (polar (c, 20.5f, angleRadians), polar (c, skirt - 0.6f, angleRadians)), 1.6f);

    // Cap: a conical sheen fixed to the light, concentric machining marks, a bright rim.
    const float cap = 19.0f;
    {
        // Everything up to the end of this block is clipped to the cap's circle.
        juce::Graphics::ScopedSaveState s (g);
        juce::Path capPath;
        capPath.addEllipse (c.x - cap, c.y - cap, cap * 2.0f, cap * 2.0f);
        g.reduceClipRegion (capPath);

        // The sheen is built from pie wedges whose angles leave out the knob's rotation, so the
        // light on the cap stays put as the knob turns.
        const int wedges = 120;

        for (int i = 0; i < wedges; ++i)
        {
            const float a0 = (float) i * juce::MathConstants<float>::twoPi / (float) wedges;
            // Each wedge reaches 0.01 rad into the next so no seam shows between neighbours, and
            // radius cap + 1 runs past the clip so the rim has no gap.
            const float a1 = a0 + juce::MathConstants<float>::twoPi / (float) wedges + 0.01f;
            const float mid = 0.5f * (a0 + a1);
            // Two broad bright lobes from the 2x term plus six faint ripples; the level spans
            // about 0.43 to 0.89, and jlimit keeps it within 0 to 1.
            const float level = 0.66f + 0.16f * std::cos (2.0f * (mid - 0.5f)) + 0.07f * std::cos (6.0f * mid + 0.3f);
            juce::Path w;
            w.startNewSubPath (c);
            w.lineTo (polar (c, cap + 1.0f, a0));
            w.lineTo (polar (c, cap + 1.0f, a1));
            w.closeSubPath();
            g.setColour (juce::Colour::greyLevel (juce::jlimit (0.0f, 1.0f, level)));
            g.fillPath (w);
        }

        for (float r = 1.5f; r < cap; r += 0.9f)
        {
            // fmod picks rings irregularly: r = 3.3 gives 24.09, fraction 0.09, a faint ring; r =
            // 1.5 gives fraction 0.95, a fully transparent one.
            g.setColour (juce::Colours::white.withAlpha (std::fmod (r * 7.3f, 1.0f) < 0.5f ? 0.05f : 0.0f));
            g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.35f);
        }

        // A vertical shade over the sheen, lighter at the top and darker at the bottom, so the cap
        // still reads as lit from above.
        juce::ColourGradient shade (juce::Colours::white.withAlpha (0.18f), c.x, c.y - cap,
                                    juce::Colours::black.withAlpha (0.22f), c.x, c.y + cap, false);
        g.setGradientFill (shade);
        g.fillEllipse (c.x - cap, c.y - cap, cap * 2.0f, cap * 2.0f);
    }

    // The two rims are drawn after the clip is released so they can straddle the cap's edge.
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.drawEllipse (c.x - cap + 0.4f, c.y - cap + 0.4f, cap * 2.0f - 0.8f, cap * 2.0f - 0.8f, 0.7f);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.drawEllipse (c.x - cap - 0.3f, c.y - cap - 0.3f, cap * 2.0f + 0.6f, cap * 2.0f + 0.6f, 0.6f);

    // Engraved pointer on the cap.
    const auto p0 = polar (c, 5.5f, angleRadians);
    const auto p1 = polar (c, cap - 2.0f, angleRadians);
    g.setColour (juce::Colours::black.withAlpha (0.55f));
    // A wider translucent stroke under a narrower dark one gives the engraved groove a soft edge.
    g.drawLine (juce::Line<float> (p0, p1), 2.6f);
    g.setColour (juce::Colour (0xff1a1a1c));
    g.drawLine (juce::Line<float> (p0, p1), 1.6f);
}

// A vertical film strip of `frames` frames. Each frame is drawn at half size into its own clipped
// slot; `drawFrame` gets the graphics context and the frame's position from 0 (first) to 1 (last).
template <typename DrawFrame>
static juce::Image makeStrip (int frames, int frameWidth, int frameHeight, DrawFrame&& drawFrame)
{
    // Frames are stacked top to bottom; the image starts cleared to transparent.
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames, true);
    juce::Graphics g (strip);

    for (int k = 0; k < frames; ++k)
    {
        // Saving the state per frame undoes this frame's clip and transform before the next.
        juce::Graphics::ScopedSaveState s (g);
        g.reduceClipRegion (0, k * frameHeight, frameWidth, frameHeight);
        // The scale applies first, then the shift in image pixels, so frame k draws in units whose
        // origin is image row k × frameHeight.
        g.addTransform (juce::AffineTransform::scale (2.0f).translated (0.0f, (float) (k * frameHeight)));
        // Frame k gets k / (frames − 1), so the first gets 0 and the last exactly 1;
        // drawFilmStripFrame maps a proportion back to a frame over the same frames − 1 steps.
        drawFrame (g, (float) k / (float) (frames - 1));
    }

    return strip;
}

static juce::Image makeKnobStrip()
{
    // 116-pixel frames, 58 units square, matching drawKnob's centre at 29.
    return makeStrip (102, 116, 116, [] (juce::Graphics& g, float position) { drawKnob (g, knobAngle (position)); });
}

//==============================================================================
// Fader film strips: 100 frames of a black fader cap travelling up a slot printed on the panel.

static void drawFaderCap (juce::Graphics& g, float cx, float cy)
{
    // The cap is 22 × 13 units centred on (cx, cy).
    const float w = 22.0f, h = 13.0f;
    juce::Rectangle<float> body (cx - w * 0.5f, cy - h * 0.5f, w, h);

    g.setColour (juce::Colours::black.withAlpha (0.35f));
    // Two stacked shadows: a wider soft one further down and a tighter one close under the cap.
    g.fillRoundedRectangle (body.translated (0.6f, 2.2f).expanded (1.0f), 2.5f);
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    g.fillRoundedRectangle (body.translated (0.3f, 1.2f), 2.0f);

    juce::ColourGradient grad (juce::Colour (0xff55565a), 0.0f, body.getY(), juce::Colour (0xff0e0e10), 0.0f,
                               body.getBottom(), false);
    // The two stops close together make a step in the gradient across the cap's middle.
    grad.addColour (0.45, juce::Colour (0xff2a2b2e));
    grad.addColour (0.55, juce::Colour (0xff1b1c1e));
    g.setGradientFill (grad);
    g.fillRoundedRectangle (body, 1.8f);

    // Grip ridges above and below the index line.
    for (int i = 1; i <= 3; ++i)
    {
        // Three ridges on each side, 1.6 units apart, the nearest 2.8 units from the index line.
        const float dy = (float) i * 1.6f;
        g.setColour (juce::Colours::white.withAlpha (0.10f));
        g.drawLine (body.getX() + 1.5f, cy - 1.2f - dy, body.getRight() - 1.5f, cy - 1.2f - dy, 0.4f);
        g.drawLine (body.getX() + 1.5f, cy + 1.2f + dy, body.getRight() - 1.5f, cy + 1.2f + dy, 0.4f);
    }

    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.drawLine (body.getX() + 1.0f, body.getY() + 0.5f, body.getRight() - 1.0f, body.getY() + 0.5f, 0.5f);
    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (body, 1.8f, 0.5f);

    g.setColour (juce::Colour (0xfff4f4f0));
    // The white index line, 1.1 units tall, marks the cap's centre height cy.
    g.fillRect (body.getX() + 1.0f, cy - 0.55f, w - 2.0f, 1.1f);
}

static juce::Image makeFaderStrip (int imageWidth, float capCentreX)
{
    // 300-pixel frames are 150 units tall; capCentreX is in units, so 22.5 centres the cap in a
    // 90-pixel, 45-unit strip.
    return makeStrip (100, imageWidth, 300,
                      [capCentreX] (juce::Graphics& g, float position)
                      { drawFaderCap (g, capCentreX, faderCapY (position)); });
}

//==============================================================================
// Output level meter: 22 frames of an LED column, 21 segments lit from the bottom.

static juce::Image makeLevelMeterStrip()
{
    const int frames = 22;

    return makeStrip (frames, 28, 275,
                      [] (juce::Graphics& g, float position)
                      {
                          // Frame k lights the k lowest segments.
                          const int litSegments = juce::roundToInt (position * (float) (frames - 1));

                          // The housing is 13 × 136 units inside the 14 × 137.5 unit frame.
                          juce::Rectangle<float> housing (0.5f, 0.5f, 13.0f, 136.0f);
                          g.setColour (juce::Colour (0xff050505));
                          g.fillRoundedRectangle (housing, 1.5f);
                          g.setColour (juce::Colours::white.withAlpha (0.18f));
                          g.drawRoundedRectangle (housing, 1.5f, 0.5f);

                          for (int i = 0; i < meterSegments; ++i)
                          {
                              const auto seg = meterSegmentBounds (i);
                              // The colour follows the level at the segment's lower proportion i /
                              // meterSegments: red at or above 0 dB, amber from −6 dB, green
                              // below.
                              const float segmentDb = meterValueAt ((float) i / (float) meterSegments);
                              auto colour = segmentDb >= 0.0f    ? juce::Colour (0xffff3b2f)
                                            : segmentDb >= -6.0f ? juce::Colour (0xffffc02a)
                                                                 : juce::Colour (0xff3ee05a);
                              // A lit segment gets a soft glow past its edges and a bright centre;
                              // an unlit one keeps its zone's hue at 22% brightness so the zones
                              // still read when dark.
                              const bool lit = i < litSegments;

                              if (lit)
                              {
                                  g.setColour (colour.withAlpha (0.35f));
                                  g.fillRoundedRectangle (seg.expanded (0.8f, 0.6f), 1.2f);
                                  juce::ColourGradient grad (colour.brighter (0.6f), seg.getCentreX(), seg.getCentreY(),
                                                             colour, seg.getRight(), seg.getBottom(), true);
                                  g.setGradientFill (grad);
                              }
                              else
                              {
                                  g.setColour (colour.withMultipliedBrightness (0.22f).withMultipliedSaturation (0.7f));
                              }

                              g.fillRoundedRectangle (seg, 0.8f);
                          }
                      });
}

//==============================================================================
// Gain-reduction needle: 101 frames of 320 x 160 over the face.

static juce::Image makeNeedleStrip()
{
    // 320 × 160 pixels is 160 × 80 units, the size the preview draws it at.
    return makeStrip (101, 320, 160,
                      [] (juce::Graphics& g, float position)
                      {
                          const float a = needleAngle (position);
                          const auto pivot = needlePivotLocal();
                          // The needle starts 18 units out from the pivot, inside the housing that
                          // the face draws there.
                          const auto base = polar (pivot, 18.0f, a);
                          const auto tip = polar (pivot, needleLength, a);

                          const juce::Point<float> shadowOffset (1.6f, 2.0f);
                          g.setColour (juce::Colours::black.withAlpha (0.22f));
                          g.drawLine (juce::Line<float> (base + shadowOffset, tip + shadowOffset), 1.3f);

                          juce::Path needle;
                          // For the needle's direction (sin a, −cos a), (cos a, sin a) is
                          // perpendicular, so this offsets sideways: the needle is 1.1 units wide
                          // at the base and about 0.39 at the tip.
                          const juce::Point<float> side (std::cos (a) * 0.55f, std::sin (a) * 0.55f);
                          needle.startNewSubPath (base - side);
                          needle.lineTo (tip - side * 0.35f);
                          needle.lineTo (tip + side * 0.35f);
                          needle.lineTo (base + side);
                          needle.closeSubPath();
                          g.setColour (juce::Colour (0xff141210));
                          g.fillPath (needle);

                          // Red tip past the scale's reach.
                          g.setColour (juce::Colour (0xffb01c14));
                          // The last 7 units of the needle are red.
                          g.drawLine (juce::Line<float> (polar (pivot, needleLength - 7.0f, a), tip), 0.9f);
                      });
}

//==============================================================================
// VU face, 380 x 210 RGB.

static juce::Image makeVuFace (const Fonts& fonts, bool lit)
{
    // RGB with no alpha channel: the face is opaque, 190 × 105 units.
    juce::Image face (juce::Image::RGB, 380, 210, true);
    juce::Graphics g (face);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    // The unlit face uses a darker paper and muted ink and red.
    const auto paper = lit ? juce::Colour (0xfff6e6b0) : juce::Colour (0xff8f8a78);
    const auto ink = lit ? juce::Colour (0xff1d1a14) : juce::Colour (0xff2a2822);
    const auto red = lit ? juce::Colour (0xffc8261b) : juce::Colour (0xff6e2a22);

    {
        // Radial light centred at (95, 70), darkening towards the origin corner, whose distance of
        // about 118 units sets the radius.
        juce::ColourGradient light (paper.brighter (lit ? 0.15f : 0.0f), 95.0f, 70.0f,
                                    paper.darker (lit ? 0.55f : 0.35f), 0.0f, 0.0f, true);
        g.setGradientFill (light);
        g.fillRect (0.0f, 0.0f, 190.0f, 105.0f);
    }

    const auto pivot = vuPivotOnFace();
    const float arcRadius = 80.0f;

    // Red zone above 0 dB.
    {
        juce::Path zone;
        // The red band runs at radius 82, from the angle of 0 dB to the end of the travel.
        zone.addCentredArc (pivot.x, pivot.y, arcRadius + 2.0f, arcRadius + 2.0f, 0.0f,
                            needleAngle (needleProportion (0.0f)), needleAngle (1.0f), true);
        g.setColour (red);
        g.strokePath (zone, juce::PathStrokeType (4.0f));
    }

    juce::Path arc;
    // The scale arc spans the full travel, from proportion 0 to 1.
    arc.addCentredArc (pivot.x, pivot.y, arcRadius, arcRadius, 0.0f, needleAngle (0.0f), needleAngle (1.0f), true);
    g.setColour (ink);
    g.strokePath (arc, juce::PathStrokeType (0.9f));

    // Unlabelled ticks between the numbers; positive values are drawn red.
    const float minorValues[] = { -15.0f, -8.0f, -6.0f, -4.0f, -2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f };

    for (auto v : minorValues)
    {
        const float a = needleAngle (needleProportion (v));
        g.setColour (v > 0.0f ? red : ink);
        g.drawLine (juce::Line<float> (polar (pivot, arcRadius, a), polar (pivot, arcRadius + 3.5f, a)), 0.7f);
    }

    struct Mark
    {
        float value;
        const char* text;
    };
    const Mark marks[] = { { -20.0f, "20" }, { -10.0f, "10" }, { -7.0f, "7" }, { -5.0f, "5" },
                           { -3.0f, "3" },   { -2.0f, "2" },   { -1.0f, "1" }, { 0.0f, "0" },
                           { 1.0f, "1" },    { 2.0f, "2" },    { 3.0f, "3" } };

    for (auto& m : marks)
    {
        // needleProportion turns the value into travel and needleAngle turns that into an angle;
        // each label sits 11 units beyond the arc along the same angle.
        const float a = needleAngle (needleProportion (m.value));
        g.setColour (m.value > 0.0f ? red : ink);
        g.drawLine (juce::Line<float> (polar (pivot, arcRadius - 1.0f, a), polar (pivot, arcRadius + 6.0f, a)), 1.1f);
        drawCentredText (g, m.text, polar (pivot, arcRadius + 11.0f, a), 8.0f, fonts.bold, m.value > 0.0f ? red : ink);
    }

    // The signs sit 7 units outside the end positions, left of the lowest and right of the
    // highest.
    drawCentredText (g, "-", polar (pivot, arcRadius + 11.0f, needleAngle (0.0f)) + juce::Point<float> (-7.0f, 0.0f),
                     8.0f, fonts.bold, ink);
    drawCentredText (g, "+", polar (pivot, arcRadius + 11.0f, needleAngle (1.0f)) + juce::Point<float> (7.0f, 0.0f),
                     8.0f, fonts.bold, red);

    drawCentredText (g, "GAIN REDUCTION", { 95.0f, 62.0f }, 7.0f, fonts.bold, ink, 0.12f);
    drawCentredText (g, "dB", { 95.0f, 72.0f }, 7.5f, fonts.regular, ink);
    drawCentredText (g, "LUMORA", { 30.0f, 96.0f }, 5.5f, fonts.bold, ink.withAlpha (0.75f), 0.25f);
    drawCentredText (g, "MX-318", { 160.0f, 96.0f }, 5.5f, fonts.bold, ink.withAlpha (0.75f), 0.15f);

    // The needle's pivot housing.
    g.setColour (juce::Colour (0xff1a1917));
    // The housing is drawn after the text, 22 units in radius around the pivot, so anything inside
    // that circle is covered.
    g.fillEllipse (pivot.x - 22.0f, pivot.y - 22.0f, 44.0f, 44.0f);
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.25f : 0.12f));
    g.drawEllipse (pivot.x - 22.0f, pivot.y - 22.0f, 44.0f, 44.0f, 0.6f);

    // Vignette of the lamp-lit paper.
    juce::ColourGradient vignette (juce::Colours::transparentBlack, 95.0f, 60.0f,
                                   juce::Colours::black.withAlpha (lit ? 0.25f : 0.35f), 0.0f, -10.0f, true);
    // The vignette goes on last, over the housing as well.
    g.setGradientFill (vignette);
    g.fillRect (0.0f, 0.0f, 190.0f, 105.0f);

    return face;
}

//==============================================================================
// Lamps, 80 x 80.

static juce::Image makeLamp (juce::Colour hue, bool lit)
{
    // 40 × 40 units with the lamp centred at (20, 20).
    juce::Image img (juce::Image::ARGB, 80, 80, true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (2.0f));
    const juce::Point<float> c (20.0f, 20.0f);

    if (lit)
    {
        // Only the lit lamp gets a halo, fading to nothing at radius 20, the image's edge.
        juce::ColourGradient halo (hue.withAlpha (0.55f), c.x, c.y, hue.withAlpha (0.0f), c.x + 20.0f, c.y, true);
        g.setGradientFill (halo);
        g.fillEllipse (0.0f, 0.0f, 40.0f, 40.0f);
    }

    // Chrome bezel.
    {
        juce::ColourGradient chrome (juce::Colour (0xffe8e8e8), c.x, c.y - 16.0f, juce::Colour (0xff3a3a3c), c.x,
                                     c.y + 16.0f, false);
        chrome.addColour (0.5, juce::Colour (0xff8a8a8e));
        g.setGradientFill (chrome);
        g.fillEllipse (c.x - 15.5f, c.y - 15.5f, 31.0f, 31.0f);
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        g.drawEllipse (c.x - 15.5f, c.y - 15.5f, 31.0f, 31.0f, 0.6f);
        // The inner ring's gradient runs the other way, dark at the top, so the bezel reads as a
        // recess.
        juce::ColourGradient inner (juce::Colour (0xff2a2a2c), c.x, c.y - 12.0f, juce::Colour (0xffd0d0d0), c.x,
                                    c.y + 12.0f, false);
        g.setGradientFill (inner);
        g.fillEllipse (c.x - 12.5f, c.y - 12.5f, 25.0f, 25.0f);
    }

    const float r = 11.3f;

    // Lit: a white centre just up and left of the middle, through a brightened hue to a darker hue
    // at the rim; unlit: the hue dimmed to 42% brightness, falling to 12%.
    if (lit)
    {
        juce::ColourGradient glow (juce::Colours::white, c.x - 1.0f, c.y - 1.5f, hue.darker (0.35f), c.x + r,
                                   c.y + r * 0.4f, true);
        glow.addColour (0.25, hue.brighter (0.9f));
        glow.addColour (0.6, hue);
        g.setGradientFill (glow);
    }
    else
    {
        juce::ColourGradient dark (hue.withMultipliedBrightness (0.42f).withMultipliedSaturation (0.8f), c.x,
                                   c.y - 3.0f, hue.withMultipliedBrightness (0.12f), c.x + r, c.y + r, true);
        g.setGradientFill (dark);
    }

    g.fillEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f);

    // Faceted lens: a ring of fine facets and the window's reflection.
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen facet lines from radius 4 to just inside the lens edge.
        const float a = (float) i * juce::MathConstants<float>::twoPi / 16.0f;
        g.setColour (juce::Colours::white.withAlpha (lit ? 0.10f : 0.06f));
        g.drawLine (juce::Line<float> (polar (c, 4.0f, a), polar (c, r - 0.5f, a)), 0.4f);
    }

    g.setColour (juce::Colours::white.withAlpha (lit ? 0.7f : 0.35f));
    // The window's reflection, above and left of centre.
    g.fillEllipse (c.x - 6.5f, c.y - 8.5f, 6.5f, 3.8f);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawEllipse (c.x - r, c.y - r, r * 2.0f, r * 2.0f, 0.5f);

    return img;
}

//==============================================================================
// Push switches IN and PRE, 80 x 80: a square cap that lights amber when engaged.

static juce::Image makePushSwitch (const Fonts& fonts, const juce::String& legend, bool on)
{
    juce::Image img (juce::Image::ARGB, 80, 80, true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    juce::Rectangle<float> bezel (3.0f, 3.0f, 34.0f, 34.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (bezel.translated (0.5f, 1.5f), 4.0f);
    juce::ColourGradient bz (juce::Colour (0xff505054), 0.0f, bezel.getY(), juce::Colour (0xff0a0a0b), 0.0f,
                             bezel.getBottom(), false);
    g.setGradientFill (bz);
    g.fillRoundedRectangle (bezel, 4.0f);
    g.setColour (juce::Colour (0xff050505));
    g.fillRoundedRectangle (bezel.reduced (2.5f), 3.0f);

    // An engaged cap sits 0.8 units lower in its bezel; a released one casts a shadow below it
    // instead.
    const float press = on ? 0.8f : 0.0f;
    auto cap = bezel.reduced (4.0f).translated (0.0f, press);

    if (! on)
    {
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.fillRoundedRectangle (cap.translated (0.0f, 1.6f), 2.5f);
    }

    const auto amber = juce::Colour (0xffffb43c);

    if (on)
    {
        juce::ColourGradient lit (amber.brighter (0.7f), cap.getCentreX(), cap.getCentreY() - 3.0f,
                                  amber.darker (0.25f), cap.getRight(), cap.getBottom(), true);
        g.setGradientFill (lit);
    }
    else
    {
        juce::ColourGradient dark (juce::Colour (0xff6a6458), 0.0f, cap.getY(), juce::Colour (0xff2e2b26), 0.0f,
                                   cap.getBottom(), false);
        g.setGradientFill (dark);
    }

    g.fillRoundedRectangle (cap, 2.5f);
    g.setColour (juce::Colours::white.withAlpha (on ? 0.5f : 0.28f));
    g.drawLine (cap.getX() + 2.0f, cap.getY() + 0.6f, cap.getRight() - 2.0f, cap.getY() + 0.6f, 0.6f);
    g.setColour (juce::Colours::black.withAlpha (0.7f));
    g.drawRoundedRectangle (cap, 2.5f, 0.5f);

    // Legends longer than two letters, such as PRE, get 8-unit type, shorter ones 10; dark type on
    // the lit cap, pale type on the dark one.
    drawCentredText (g, legend, cap.getCentre() + juce::Point<float> (0.0f, 0.6f), legend.length() > 2 ? 8.0f : 10.0f,
                     fonts.bold, on ? juce::Colour (0xff3a2006) : juce::Colour (0xffd8d2c4), 0.05f);

    if (on)
    {
        // The amber spill is drawn last, over cap and legend, across the bezel's inside.
        juce::ColourGradient spill (amber.withAlpha (0.35f), cap.getCentreX(), cap.getCentreY(), amber.withAlpha (0.0f),
                                    cap.getCentreX() + 20.0f, cap.getCentreY(), true);
        g.setGradientFill (spill);
        g.fillRoundedRectangle (bezel.reduced (1.0f), 3.5f);
    }

    return img;
}

//==============================================================================
// Rocker power switch, 128 x 96.

static juce::Image makeRocker (const Fonts& fonts, bool on)
{
    // 128 × 96 pixels, 64 × 48 units.
    juce::Image img (juce::Image::ARGB, 128, 96, true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (2.0f));

    juce::Rectangle<float> bezel (4.0f, 5.0f, 56.0f, 38.0f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.fillRoundedRectangle (bezel.translated (0.6f, 1.8f), 5.0f);
    juce::ColourGradient bz (juce::Colour (0xff4c4c50), 0.0f, bezel.getY(), juce::Colour (0xff09090a), 0.0f,
                             bezel.getBottom(), false);
    g.setGradientFill (bz);
    g.fillRoundedRectangle (bezel, 5.0f);
    g.setColour (juce::Colour (0xff030303));
    auto well = bezel.reduced (3.0f);
    g.fillRoundedRectangle (well, 3.5f);

    auto rocker = well.reduced (1.5f);
    auto left = rocker.withWidth (rocker.getWidth() * 0.5f);
    auto right = rocker.withTrimmedLeft (rocker.getWidth() * 0.5f);

    const auto red = juce::Colour (0xffe0281e);
    auto base = on ? red : juce::Colour (0xff3a1512);

    // The raised half faces the light, the pressed half falls into shadow: "I" pressed when on.
    auto paintHalf = [&] (juce::Rectangle<float> r, bool pressed, bool isLeft)
    {
        // A pressed half gets a top darker than its bottom and a raised half a brighter top, so
        // the raised side faces the light; each gradient starts at the half's outer top corner.
        auto top = pressed ? base.darker (0.55f) : base.brighter (on ? 0.45f : 0.25f);
        auto bottom = pressed ? base.darker (0.2f) : base.darker (0.35f);
        juce::ColourGradient grad (top, isLeft ? r.getX() : r.getRight(), r.getY(), bottom, r.getCentreX(),
                                   r.getBottom(), false);
        g.setGradientFill (grad);
        g.fillRect (r);
    };

    {
        juce::Graphics::ScopedSaveState s (g);
        juce::Path clip;
        clip.addRoundedRectangle (rocker, 3.0f);
        g.reduceClipRegion (clip);
        // Off presses the left half, on presses the right.
        paintHalf (left, ! on, true);
        paintHalf (right, on, false);

        if (on)
        {
            juce::ColourGradient glow (juce::Colours::white.withAlpha (0.35f), rocker.getCentreX(), rocker.getCentreY(),
                                       juce::Colours::transparentWhite, rocker.getRight(), rocker.getCentreY(), true);
            g.setGradientFill (glow);
            g.fillRect (rocker);
        }

        g.setColour (juce::Colours::black.withAlpha (0.6f));
        // A dark seam at the pivot between the halves.
        g.drawLine (rocker.getCentreX(), rocker.getY(), rocker.getCentreX(), rocker.getBottom(), 0.7f);
    }

    g.setColour (juce::Colours::black);
    g.drawRoundedRectangle (rocker, 3.0f, 0.6f);

    const auto legend = on ? juce::Colour (0xfffff1e6) : juce::Colour (0xffb8a8a0);
    drawCentredText (g, "O", left.getCentre(), 11.0f, fonts.bold, legend.withAlpha (on ? 0.75f : 0.95f));
    g.setColour (legend);
    g.fillRect (right.getCentreX() - 0.9f, right.getCentreY() - 5.0f, 1.8f, 10.0f);

    return img;
}

//==============================================================================
// The maker's mark for the preset bar: 2999 x 2280, written as a palette PNG.

static juce::Image makeLogo (const Fonts& fonts)
{
    // The mark is drawn in a 300 × 228 unit design space; the scale maps it onto 2999 × 2280
    // pixels, about 10 pixels per unit on each axis.
    juce::Image img (juce::Image::ARGB, 2999, 2280, true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (2999.0f / 300.0f, 2280.0f / 228.0f));

    const juce::Point<float> c (150.0f, 84.0f);
    const auto white = juce::Colours::white;

    juce::Path ring;
    ring.addEllipse (c.x - 80.0f, c.y - 80.0f, 160.0f, 160.0f);
    ring.addEllipse (c.x - 67.0f, c.y - 67.0f, 134.0f, 134.0f);
    // Even-odd filling leaves the inner ellipse hollow: a ring 13 units thick.
    ring.setUsingNonZeroWinding (false);
    g.setColour (white);
    g.fillPath (ring);

    // A "T" whose stem is a meter needle leaning into the red.
    juce::Path tee;
    tee.addRoundedRectangle (c.x - 44.0f, c.y - 44.0f, 88.0f, 19.0f, 3.0f);
    juce::Path stem;
    stem.startNewSubPath (c.x - 9.5f, c.y - 28.0f);
    stem.lineTo (c.x + 9.5f, c.y - 28.0f);
    stem.lineTo (c.x + 4.5f, c.y + 55.0f);
    stem.lineTo (c.x - 4.5f, c.y + 55.0f);
    stem.closeSubPath();
    tee.addPath (stem);
    g.fillPath (tee);

    // The only red, the same colour as the second ink in writePalettePng's palette; every other
    // fill is white, as that writer requires.
    g.setColour (juce::Colour (0xffe0281e));
    g.fillEllipse (c.x + 32.0f, c.y + 20.0f, 18.0f, 18.0f);

    drawCentredText (g, "TIRVEL", { 150.0f, 203.0f }, 40.0f, fonts.bold, white, 0.2f);
    return img;
}

//==============================================================================
// Front-panel backgrounds, 2520 x 480.

static juce::Image makeBackground (const Fonts& fonts, bool silver)
{
    // Created without clearing; fillBrushedMetal paints the pixels.
    juce::Image img (juce::Image::ARGB, backgroundWidth, backgroundHeight, false);
    fillBrushedMetal (img, silver);

    juce::Graphics g (img);
    // panelToBackground maps front-panel units onto the background's pixels for the printed
    // legends.
    g.addTransform (panelToBackground());
    drawPanelPrint (g, fonts, silver);

    // cutVuWindow works on the image itself, after the print is done.
    cutVuWindow (img);
    return img;
}

//==============================================================================
// Preview of the assembled front panel, drawn the way the editor will draw it.

static juce::Image makePreview (const Images& images, bool silver, float scale)
{
    // The preview is panelWidth × panelHeight units times scale, on black.
    juce::Image img (juce::Image::ARGB, juce::roundToInt (panelWidth * scale), juce::roundToInt (panelHeight * scale),
                     true);
    juce::Graphics g (img);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    g.fillAll (juce::Colours::black);

    // The VU face goes down first; the background drawn over it covers it except where the
    // background's pixels are clear.
    g.drawImage (images.vuFaceOn, { 525.0f, 23.0f, 190.0f, 105.0f });
    const auto& bg = silver ? images.backgroundSilver : images.backgroundBlack;
    // The background is fitted to 1255 × 240 units and shifted 7 left and 9 up, whatever its pixel
    // size.
    g.drawImageTransformed (
        bg, juce::AffineTransform::scale (1255.0f / (float) bg.getWidth(), 240.0f / (float) bg.getHeight())
                .translated (-7.0f, -9.0f));
    g.drawImage (images.grLampOn, { 313.0f, 104.0f, 40.0f, 40.0f });
    g.drawImage (images.powerLampOn, { 601.0f, 166.0f, 40.0f, 40.0f });

    // Each knob is shown at its default value.
    for (auto& knob : knobLayout())
        drawFilmStripFrame (g, images.knob, 102, knob.bounds, knob.proportion (knob.defaultValue));

    // Pairs of switch index and state; 1, 5 and 6 are shown engaged.
    const std::pair<int, bool> switches[] = { { 0, false }, { 1, true }, { 2, false }, { 3, false },
                                              { 4, false }, { 5, true }, { 6, true } };

    for (auto [index, on] : switches)
    {
        auto& sw = switchLayout()[(size_t) index];
        // isPre picks the PRE images, otherwise the IN ones.
        const auto& image = sw.isPre ? (on ? images.preOn : images.preOff) : (on ? images.inOn : images.inOff);
        g.drawImage (image, sw.bounds);
    }

    g.drawImage (images.powerSwitchOn, { 1079.0f, 155.0f, 64.0f, 48.0f });

    // Both meters are shown at fixed sample levels, −4 and −7 dB.
    drawFilmStripFrame (g, images.levelMeter, 22, { 1001.0f, 38.0f, 14.0f, 137.0f }, meterProportion (-4.0f));
    drawFilmStripFrame (g, images.levelMeter, 22, { 1029.0f, 38.0f, 14.0f, 137.0f }, meterProportion (-7.0f));

    const float faderDefaults[] = { 0.0f, 2.0f, -1.0f, 1.5f, 3.0f, -6.0f };

    for (int i = 0; i < 6; ++i)
    {
        auto& f = faderLayout()[(size_t) i];
        // The first five faders use the wide strip, the sixth its own narrower one.
        drawFilmStripFrame (g, i < 5 ? images.eqFader : images.eqFader6, 100, f.bounds,
                            f.proportion (faderDefaults[i]));
    }

    // The needle is shown at −3 dB of gain reduction.
    drawFilmStripFrame (g, images.vuNeedle, 101, { 538.0f, 38.0f, 160.0f, 80.0f }, needleProportion (-3.0f));
    return img;
}
} // namespace lumora::artwork

int main (int argc, char** argv)
{
    using namespace lumora::artwork;

    // Three arguments are required after the program name; the preview folder is optional.
    if (argc < 4)
    {
        std::fprintf (stderr, "usage: lumora_artwork <output folder> <regular font> <bold font> [<preview folder>]\n");
        return 1;
    }

    // Keeps the framework's GUI subsystems, needed for fonts and image drawing, running until main
    // returns.
    juce::ScopedJuceInitialiser_GUI juceSystem;

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    // Relative paths are taken from the working directory.
    const auto out = cwd.getChildFile (juce::String::fromUTF8 (argv[1]));
    // Without a fourth argument preview stays a default File, which later skips the preview.
    const auto preview = argc > 4 ? cwd.getChildFile (juce::String::fromUTF8 (argv[4])) : juce::File();

    Fonts fonts;
    fonts.regular = loadTypeface (cwd.getChildFile (juce::String::fromUTF8 (argv[2])));
    fonts.bold = loadTypeface (cwd.getChildFile (juce::String::fromUTF8 (argv[3])));

    if (fonts.regular == nullptr || fonts.bold == nullptr)
    {
        std::fprintf (stderr, "lumora_artwork: cannot load the fonts\n");
        return 1;
    }

    // A failure here surfaces later as failed writes.
    out.createDirectory();
    Images images;

    // Each image is independent, so the plain drawings run side by side. Everything that sets
    // type runs on one thread: the framework's font engine is not shared safely between threads.
    struct Job
    {
        // The job stores its image here, so the preview can use it after the pool finishes.
        juce::Image* target;
        std::function<juce::Image()> make;
        const char* fileName;
    };

    const std::vector<Job> plainJobs {
        { &images.knob, [] { return makeKnobStrip(); }, "knob.png" },
        { &images.eqFader, [] { return makeFaderStrip (90, 22.5f); }, "eqFader1.png" },
        { &images.eqFader6, [] { return makeFaderStrip (65, fader6CapCentre); }, "eqFader6.png" },
        { &images.levelMeter, [] { return makeLevelMeterStrip(); }, "levelMeter.png" },
        { &images.vuNeedle, [] { return makeNeedleStrip(); }, "vuNeedle.png" },
        { &images.grLampOff, [] { return makeLamp (juce::Colour (0xff2f8cff), false); }, "grLampOff.png" },
        { &images.grLampOn, [] { return makeLamp (juce::Colour (0xff2f8cff), true); }, "grLampOn.png" },
        { &images.powerLampOff, [] { return makeLamp (juce::Colour (0xffff2a1c), false); }, "powerLampOff.png" },
        { &images.powerLampOn, [] { return makeLamp (juce::Colour (0xffff2a1c), true); }, "powerLampOn.png" },
    };

    const std::vector<Job> typeJobs {
        { &images.backgroundSilver, [&fonts] { return makeBackground (fonts, true); }, "backgroundSilver.png" },
        { &images.backgroundBlack, [&fonts] { return makeBackground (fonts, false); }, "backgroundBlack.png" },
        { &images.vuFaceOff, [&fonts] { return makeVuFace (fonts, false); }, "vuFaceOff.png" },
        { &images.vuFaceOn, [&fonts] { return makeVuFace (fonts, true); }, "vuFaceOn.png" },
        { &images.inOff, [&fonts] { return makePushSwitch (fonts, "IN", false); }, "inSwitchOff.png" },
        { &images.inOn, [&fonts] { return makePushSwitch (fonts, "IN", true); }, "inSwitchOn.png" },
        { &images.preOff, [&fonts] { return makePushSwitch (fonts, "PRE", false); }, "preSwitchOff.png" },
        { &images.preOn, [&fonts] { return makePushSwitch (fonts, "PRE", true); }, "preSwitchOn.png" },
        { &images.powerSwitchOff, [&fonts] { return makeRocker (fonts, false); }, "powerSwitchOff.png" },
        { &images.powerSwitchOn, [&fonts] { return makeRocker (fonts, true); }, "powerSwitchOn.png" },
    };

    // Between 2 and 8 threads, following the CPU count.
    juce::ThreadPool pool (std::max (2, juce::jmin (8, juce::SystemStats::getNumCpus())));
    std::atomic<bool> failed { false };

    // Each job owns a distinct field of images and a distinct file name, so no two threads write
    // the same one; failed is atomic because any worker may set it.
    auto run = [&out, &failed] (const Job& job)
    {
        *job.target = job.make();

        if (! writePng (*job.target, out.getChildFile (job.fileName)))
            failed = true;
    };

    // Each pool job refers to an element of plainJobs, which stays alive through the wait below.
    for (auto& job : plainJobs)
        pool.addJob ([&run, &job] { run (job); });

    // The logo's encoding is slow and type-free once drawn, so it gets its own thread afterwards.
    juce::Image logo;

    // One pool job runs every type job in turn, keeping all typesetting on a single thread.
    pool.addJob (
        [&]
        {
            for (auto& job : typeJobs)
                run (job);

            logo = makeLogo (fonts);
            // The logo's encoding is queued from inside the running job, before that job ends, so
            // the pool's job count never falls to zero between them.
            pool.addJob (
                [&]
                {
                    if (! writePalettePng (logo, out.getChildFile ("logo.png")))
                        failed = true;
                });
        });

    // Polls until every queued and running job is done; images and logo must not be read before
    // this loop ends.
    while (pool.getNumJobs() > 0)
        juce::Thread::sleep (5);

    if (failed)
    {
        std::fprintf (stderr, "lumora_artwork: cannot write the images to %s\n", out.getFullPathName().toRawUTF8());
        return 1;
    }

    // The five wide faders share one drawing: same travel, same cap.
    for (int i = 2; i <= 5; ++i)
        if (! out.getChildFile ("eqFader1.png").copyFileTo (out.getChildFile ("eqFader" + juce::String (i) + ".png")))
            return 1;

    if (preview != juce::File())
    {
        preview.createDirectory();
        auto silver = makePreview (images, true, 2.0f);
        auto black = makePreview (images, false, 2.0f);
        // Both panels stacked, with an 8-pixel gap of dark grey between them.
        juce::Image both (juce::Image::ARGB, silver.getWidth(), silver.getHeight() * 2 + 8, true);
        {
            juce::Graphics g (both);
            g.fillAll (juce::Colour (0xff141414));
            g.drawImageAt (silver, 0, 0);
            g.drawImageAt (black, 0, silver.getHeight() + 8);
        }

        // The logo as the preset bar shows it, decoded back from its palette file.
        juce::Image logoPreview (juce::Image::ARGB, 820, 500, true);
        {
            // Reads the written file back, so the preview shows what the palette encoding kept.
            const auto decoded = juce::ImageFileFormat::loadFrom (out.getChildFile ("logo.png"));
            juce::Graphics g (logoPreview);
            g.fillAll (juce::Colour (0xff141414));
            g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
            // One large view and two small ones, each fitted and centred in its box.
            g.drawImage (decoded, { 10.0f, 10.0f, 600.0f, 456.0f }, juce::RectanglePlacement::centred);
            g.drawImage (decoded, { 640.0f, 10.0f, 26.0f, 20.0f }, juce::RectanglePlacement::centred);
            g.drawImage (decoded, { 640.0f, 50.0f, 52.0f, 40.0f }, juce::RectanglePlacement::centred);
        }

        // Stops at the first failed write; the files after it are then not written.
        if (! writePng (logoPreview, preview.getChildFile ("logoPreview.png"))
            || ! writePng (silver, preview.getChildFile ("frontPanelPreviewSilver.png"))
            || ! writePng (black, preview.getChildFile ("frontPanelPreviewBlack.png"))
            || ! writePng (both, preview.getChildFile ("frontPanelPreview.png")))
            return 1;
    }

    return 0;
}
