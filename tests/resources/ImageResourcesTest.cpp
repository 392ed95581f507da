#include <BinaryData.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
enum PngColourType
{
    rgb = 2,
    palette = 3,
    rgba = 6
};

struct ImageCase
{
    const char* name;
    const char* data;
    int size;
    int width, height, frames;
    PngColourType colourType;
};

const std::vector<ImageCase>& imageCases()
{
    using namespace BinaryData;
    static const std::vector<ImageCase> cases {
        { "backgroundSilver", backgroundSilver_png, backgroundSilver_pngSize, 2520, 480, 1, rgba },
        { "backgroundBlack", backgroundBlack_png, backgroundBlack_pngSize, 2520, 480, 1, rgba },
        { "eqFader1", eqFader1_png, eqFader1_pngSize, 90, 30000, 100, rgba },
        { "eqFader2", eqFader2_png, eqFader2_pngSize, 90, 30000, 100, rgba },
        { "eqFader3", eqFader3_png, eqFader3_pngSize, 90, 30000, 100, rgba },
        { "eqFader4", eqFader4_png, eqFader4_pngSize, 90, 30000, 100, rgba },
        { "eqFader5", eqFader5_png, eqFader5_pngSize, 90, 30000, 100, rgba },
        { "eqFader6", eqFader6_png, eqFader6_pngSize, 65, 30000, 100, rgba },
        { "knob", knob_png, knob_pngSize, 116, 11832, 102, rgba },
        { "levelMeter", levelMeter_png, levelMeter_pngSize, 28, 6050, 22, rgba },
        { "vuNeedle", vuNeedle_png, vuNeedle_pngSize, 320, 16160, 101, rgba },
        { "grLampOff", grLampOff_png, grLampOff_pngSize, 80, 80, 1, rgba },
        { "grLampOn", grLampOn_png, grLampOn_pngSize, 80, 80, 1, rgba },
        { "powerLampOff", powerLampOff_png, powerLampOff_pngSize, 80, 80, 1, rgba },
        { "powerLampOn", powerLampOn_png, powerLampOn_pngSize, 80, 80, 1, rgba },
        { "inSwitchOff", inSwitchOff_png, inSwitchOff_pngSize, 80, 80, 1, rgba },
        { "inSwitchOn", inSwitchOn_png, inSwitchOn_pngSize, 80, 80, 1, rgba },
        { "preSwitchOff", preSwitchOff_png, preSwitchOff_pngSize, 80, 80, 1, rgba },
        { "preSwitchOn", preSwitchOn_png, preSwitchOn_pngSize, 80, 80, 1, rgba },
        { "powerSwitchOff", powerSwitchOff_png, powerSwitchOff_pngSize, 128, 96, 1, rgba },
        { "powerSwitchOn", powerSwitchOn_png, powerSwitchOn_pngSize, 128, 96, 1, rgba },
        { "vuFaceOff", vuFaceOff_png, vuFaceOff_pngSize, 380, 210, 1, rgb },
        { "vuFaceOn", vuFaceOn_png, vuFaceOn_pngSize, 380, 210, 1, rgb },
        { "logo", logo_png, logo_pngSize, 2999, 2280, 1, palette },
    };
    return cases;
}

juce::Image load (const char* data, int size) { return juce::ImageCache::getFromMemory (data, size); }

juce::Image load (const ImageCase& c) { return load (c.data, c.size); }

// Sum of absolute channel differences between two frames of a strip.
double frameDifference (const juce::Image& strip, int frameHeight, int a, int b)
{
    const juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    double sum = 0.0;

    for (int y = 0; y < frameHeight; ++y)
    {
        for (int x = 0; x < strip.getWidth(); ++x)
        {
            const auto p = data.getPixelColour (x, a * frameHeight + y).getPixelARGB();
            const auto q = data.getPixelColour (x, b * frameHeight + y).getPixelARGB();
            sum += std::abs ((int) p.getAlpha() - (int) q.getAlpha()) + std::abs ((int) p.getRed() - (int) q.getRed())
                   + std::abs ((int) p.getGreen() - (int) q.getGreen())
                   + std::abs ((int) p.getBlue() - (int) q.getBlue());
        }
    }

    return sum;
}

// Where the editor puts a point of the panel in the 2520 x 480 background: the image is
// stretched into (-7, -9, 1255, 240) of the 1241 x 222 panel.
juce::Point<int> panelToBackground (float x, float y)
{
    return { (int) std::floor ((x + 7.0f) * 2520.0f / 1255.0f), (int) std::floor ((y + 9.0f) * 2.0f) };
}
} // namespace

TEST (ImageResources, DecodeWithTheirExactSizesAndWholeFrames)
{
    for (auto& c : imageCases())
    {
        SCOPED_TRACE (c.name);
        const auto image = load (c);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getHeight(), c.height);
        EXPECT_EQ (image.getHeight() % c.frames, 0);
    }

    // Drawn at half size the strips give the frame sizes the front panel lays out around.
    EXPECT_EQ (load (BinaryData::knob_png, BinaryData::knob_pngSize).getHeight() / 102, 116);
    EXPECT_EQ (load (BinaryData::eqFader1_png, BinaryData::eqFader1_pngSize).getHeight() / 100, 300);
    EXPECT_EQ (load (BinaryData::levelMeter_png, BinaryData::levelMeter_pngSize).getHeight() / 22, 275);
    EXPECT_EQ (load (BinaryData::vuNeedle_png, BinaryData::vuNeedle_pngSize).getHeight() / 101, 160);
}

TEST (ImageResources, AreEightBitPngsOfTheirColourType)
{
    for (auto& c : imageCases())
    {
        SCOPED_TRACE (c.name);
        ASSERT_GT (c.size, 33);
        const auto* bytes = reinterpret_cast<const unsigned char*> (c.data);
        EXPECT_EQ (juce::String::fromUTF8 (c.data + 12, 4), "IHDR");
        EXPECT_EQ (bytes[24], 8) << "bit depth";
        EXPECT_EQ (bytes[25], (unsigned char) c.colourType) << "colour type";
    }

    // The palette logo carries its transparency table.
    const std::string logo (BinaryData::logo_png, (size_t) BinaryData::logo_pngSize);
    EXPECT_NE (logo.find ("tRNS"), std::string::npos);
    EXPECT_TRUE (load (BinaryData::logo_png, BinaryData::logo_pngSize).hasAlphaChannel());
    EXPECT_FALSE (load (BinaryData::vuFaceOn_png, BinaryData::vuFaceOn_pngSize).hasAlphaChannel());
}

TEST (ImageResources, BackgroundsLetTheVuFaceShowThroughAndHideEverythingElse)
{
    const juce::Rectangle<float> face (525.0f, 23.0f, 190.0f, 105.0f);

    for (auto* name : { "backgroundSilver", "backgroundBlack" })
    {
        SCOPED_TRACE (name);
        const auto& c = *std::find_if (imageCases().begin(), imageCases().end(),
                                       [name] (const ImageCase& ic) { return juce::String (ic.name) == name; });
        const auto image = load (c);
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        // The middle of the face: alpha 14 everywhere.
        for (float y = face.getY() + 10.0f; y < face.getBottom() - 10.0f; y += 3.0f)
            for (float x = face.getX() + 10.0f; x < face.getRight() - 10.0f; x += 3.0f)
            {
                const auto p = panelToBackground (x, y);
                ASSERT_EQ (data.getPixelColour (p.x, p.y).getAlpha(), 14) << "panel " << x << ", " << y;
            }

        // The rest of the panel, the face's own edges included, is opaque.
        int opaqueSamples = 0;

        for (float y = 0.0f; y < 222.0f; y += 2.0f)
            for (float x = 0.0f; x < 1241.0f; x += 2.0f)
            {
                if (face.reduced (0.5f).contains (x, y))
                    continue;

                const auto p = panelToBackground (x, y);
                ASSERT_EQ (data.getPixelColour (p.x, p.y).getAlpha(), 255) << "panel " << x << ", " << y;
                ++opaqueSamples;
            }

        EXPECT_GT (opaqueSamples, 60000);

        // Nothing but the window lets the face through: a face that is only partly covered
        // would show its edges.
        int partlyClear = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (data.getPixelColour (x, y).getAlpha() < 255)
                {
                    const juce::Point<float> panel ((float) x * 1255.0f / 2520.0f - 7.0f, (float) y * 0.5f - 9.0f);
                    partlyClear += face.contains (panel) ? 0 : 1;
                }

        EXPECT_EQ (partlyClear, 0);
    }
}

TEST (ImageResources, FilmStripsMoveInEvenSteps)
{
    struct Strip
    {
        const char* name;
        int frames;
    };

    for (auto strip : { Strip { "knob", 102 }, Strip { "eqFader1", 100 }, Strip { "eqFader6", 100 },
                        Strip { "levelMeter", 22 }, Strip { "vuNeedle", 101 } })
    {
        SCOPED_TRACE (strip.name);
        const auto& c = *std::find_if (imageCases().begin(), imageCases().end(),
                                       [&] (const ImageCase& ic) { return juce::String (ic.name) == strip.name; });
        const auto image = load (c);
        const int frameHeight = image.getHeight() / strip.frames;

        std::vector<double> steps;

        for (int k = 0; k + 1 < strip.frames; ++k)
            steps.push_back (frameDifference (image, frameHeight, k, k + 1));

        // Every frame moves on from the one before, and no step jumps far beyond the typical one.
        EXPECT_GT (*std::min_element (steps.begin(), steps.end()), 0.0);

        auto sorted = steps;
        std::sort (sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        EXPECT_LT (*std::max_element (steps.begin(), steps.end()), 3.0 * median);
    }
}

TEST (ImageResources, NeedleIsUprightAtMinus1Point8DbAndSpansItsScale)
{
    const auto strip = load (BinaryData::vuNeedle_png, BinaryData::vuNeedle_pngSize);
    const int frameHeight = 160;

    // In strip pixels the needle turns about (164, 200), below the frame; -1.8 dB is the middle of
    // the travel (frame 50 of 101), -20 dB frame 0 and +3 dB frame 100.
    const juce::Point<float> pivot (164.0f, 200.0f);

    // The strongest coverage within two pixels of a point on the given bearing.
    auto alongNeedle = [&] (int frame, float degrees, float radius)
    {
        const float a = juce::degreesToRadians (degrees);
        const int x = juce::roundToInt (pivot.x + radius * std::sin (a));
        const int y = juce::roundToInt (pivot.y - radius * std::cos (a));
        int strongest = 0;

        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                strongest =
                    std::max (strongest, (int) strip.getPixelAt (x + dx, frame * frameHeight + y + dy).getAlpha());

        return strongest;
    };

    for (float r : { 80.0f, 120.0f, 160.0f })
    {
        EXPECT_GT (alongNeedle (50, 0.0f, r), 128) << r;
        EXPECT_EQ (alongNeedle (50, 20.0f, r), 0) << r;
        EXPECT_GT (alongNeedle (0, -48.0f, r), 128) << r;
        EXPECT_GT (alongNeedle (100, 48.0f, r), 128) << r;
    }
}

TEST (ImageResources, KnobPointsStraightUpInItsMiddleFrame)
{
    const auto strip = load (BinaryData::knob_png, BinaryData::knob_pngSize);
    auto brightness = [&] (int frame, int x, int y) { return strip.getPixelAt (x, frame * 116 + y).getBrightness(); };

    // Frame 51 of 102 is the middle of the travel: the pointer crosses the cap above the centre.
    EXPECT_LT (brightness (51, 58, 34), 0.3f);
    EXPECT_GT (brightness (51, 58, 82), 0.4f);

    // At the minimum the top of the cap is bare metal.
    EXPECT_GT (brightness (0, 58, 34), 0.4f);
}

TEST (ImageResources, NeedleAtZeroDbPointsAtTheFacesZeroMark)
{
    // The needle's display range is -20 to +3 dB with -1.8 dB at the middle of its travel, so
    // 0 dB sits at the proportion (20/23)^skew of the swing, not at the linear 20/23.
    const double skew = std::log (0.5) / std::log (18.2 / 23.0);
    const double p0 = std::pow (20.0 / 23.0, skew);
    const int frame = (int) std::ceil (100.0 * p0);
    const float zeroBearing = (float) (-48.0 + 96.0 * p0);

    const auto face = load (BinaryData::vuFaceOn_png, BinaryData::vuFaceOn_pngSize);
    const auto needle = load (BinaryData::vuNeedle_png, BinaryData::vuNeedle_pngSize);

    // In face pixels the needle turns about (190, 230); the major marks reach out to 172 pixels.
    auto faceAt = [&] (float degrees, float radius)
    {
        const float a = juce::degreesToRadians (degrees);
        return face.getPixelAt (juce::roundToInt (190.0f + radius * std::sin (a)),
                                juce::roundToInt (230.0f - radius * std::cos (a)));
    };

    EXPECT_LT (faceAt (zeroBearing, 170.0f).getBrightness(), 0.35f);
    EXPECT_GT (faceAt (zeroBearing - 3.5f, 170.0f).getBrightness(), 0.6f);
    EXPECT_GT (faceAt (zeroBearing + 3.5f, 170.0f).getBrightness(), 0.6f);

    // The frame the editor shows for 0 dB lies on that bearing, within one frame's step.
    const float frameBearing = juce::degreesToRadians (-48.0f + 96.0f * (float) frame / 100.0f);
    const int x = juce::roundToInt (164.0f + 140.0f * std::sin (frameBearing));
    const int y = juce::roundToInt (200.0f - 140.0f * std::cos (frameBearing));
    int strongest = 0;

    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            strongest = std::max (strongest, (int) needle.getPixelAt (x + dx, frame * 160 + y + dy).getAlpha());

    EXPECT_GT (strongest, 128);
    EXPECT_LT (std::abs (juce::radiansToDegrees (frameBearing) - zeroBearing), 0.96f + 1.0e-3f);
}

TEST (ImageResources, RatioKnobPointsAtItsPrintedValue)
{
    // The ratio knob runs 1 to 20 with 5.5 at the middle of its travel, so 4:1 lies at the
    // proportion (3/19)^skew, about -24 degrees from twelve o'clock; a linear scale would print it
    // near -92 degrees.
    const double skew = std::log (0.5) / std::log (4.5 / 19.0);
    const double p = std::pow (3.0 / 19.0, skew);
    const float printed = (float) (-135.0 + 270.0 * p);
    const float linear = (float) (-135.0 + 270.0 * 3.0 / 19.0);

    const auto panel = load (BinaryData::backgroundSilver_png, BinaryData::backgroundSilver_pngSize);
    const juce::Point<float> centre (433.0f + 29.0f, 37.0f + 29.0f);

    auto panelAt = [&] (float degrees, float radius)
    {
        const float a = juce::degreesToRadians (degrees);
        return panelToBackground (centre.x + radius * std::sin (a), centre.y - radius * std::cos (a));
    };

    auto darkest = [&] (juce::Point<int> at)
    {
        float level = 1.0f;

        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                level = std::min (level, panel.getPixelAt (at.x + dx, at.y + dy).getBrightness());

        return level;
    };

    EXPECT_LT (darkest (panelAt (printed, 31.8f)), 0.3f);
    EXPECT_GT (darkest (panelAt (linear, 32.8f)), 0.5f);

    // The frame the editor picks for 4:1 turns the pointer onto that tick.
    const auto knob = load (BinaryData::knob_png, BinaryData::knob_pngSize);
    const int frame = (int) std::ceil (101.0 * p);
    const float pointer = -135.0f + 270.0f * (float) frame / 101.0f;
    EXPECT_LT (std::abs (pointer - printed), 270.0f / 101.0f);

    const float a = juce::degreesToRadians (pointer);
    const int x = juce::roundToInt (58.0f + 24.0f * std::sin (a));
    const int y = juce::roundToInt (58.0f - 24.0f * std::cos (a));
    EXPECT_LT (knob.getPixelAt (x, frame * 116 + y).getBrightness(), 0.3f);
}
