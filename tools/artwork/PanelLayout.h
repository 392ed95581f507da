#pragma once

// Where the editor puts each control, and how far each one moves for a value. The printed scales
// on the panel and the frames of the film strips are both derived from these, so a knob points
// at the printed value the control really holds, skew included.

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <vector>

namespace lumora::artwork
{
constexpr int backgroundWidth = 2520, backgroundHeight = 480;
constexpr float panelWidth = 1241.0f, panelHeight = 222.0f;

// The editor draws the background stretched into (-7, -9, 1255, 240) of the panel.
inline juce::AffineTransform panelToBackground()
{
    return juce::AffineTransform::translation (7.0f, 9.0f)
        .scaled ((float) backgroundWidth / 1255.0f, (float) backgroundHeight / 240.0f);
}

// The VU face lies under the background at (525, 23, 190, 105); the window shows it.
inline juce::Rectangle<float> vuFaceBounds() { return { 525.0f, 23.0f, 190.0f, 105.0f }; }
inline juce::Rectangle<float> vuWindowBounds() { return vuFaceBounds().reduced (5.0f); }
constexpr float vuWindowCorner = 4.0f;

// A slider's proportion for a value, with the skew that puts `mid` at the middle of the travel.
inline float skewedProportion (float v, float minimum, float maximum, float mid)
{
    const float linear = juce::jlimit (0.0f, 1.0f, (v - minimum) / (maximum - minimum));

    if (std::isnan (mid))
        return linear;

    const float skew = std::log (0.5f) / std::log ((mid - minimum) / (maximum - minimum));
    return std::pow (linear, skew);
}

// Knobs turn through 270 degrees, minimum at seven o'clock.
inline float knobAngle (float proportion) { return juce::degreesToRadians (-135.0f + 270.0f * proportion); }

// The gain-reduction needle: -20 to +3 dB with -1.8 dB at the middle, swinging +-48 degrees.
inline float needleProportion (float db) { return skewedProportion (db, -20.0f, 3.0f, -1.8f); }
inline float needleAngle (float proportion) { return juce::degreesToRadians (-48.0f + 96.0f * proportion); }
inline juce::Point<float> needlePivotLocal() { return { 82.0f, 100.0f }; } // in the needle's 160 x 80
constexpr float needleLength = 92.0f;
inline juce::Point<float> vuPivotOnFace()
{
    return needlePivotLocal() + juce::Point<float> (538.0f - 525.0f, 38.0f - 23.0f);
}

// Output meters: -30 to +30 dB with -3 dB at the middle, 21 LED segments.
constexpr int meterSegments = 21;
constexpr float meterTop = 3.0f, meterBottom = 134.0f; // LED column inside the 137.5-high frame
inline float meterSkew() { return std::log (0.5f) / std::log (27.0f / 60.0f); }
inline float meterProportion (float db) { return skewedProportion (db, -30.0f, 30.0f, -3.0f); }
inline float meterValueAt (float proportion) { return -30.0f + 60.0f * std::pow (proportion, 1.0f / meterSkew()); }

inline float meterYForProportion (float p) { return meterBottom - (meterBottom - meterTop) * p; }

inline juce::Rectangle<float> meterSegmentBounds (int i)
{
    const float top = meterYForProportion ((float) (i + 1) / (float) meterSegments);
    const float bottom = meterYForProportion ((float) i / (float) meterSegments);
    return { 2.5f, top + 0.6f, 9.0f, bottom - top - 1.2f };
}

// Fader caps travel 122 units inside their 150-unit frames.
inline float faderCapY (float proportion) { return 136.0f - 122.0f * proportion; }
constexpr float fader6CapCentre = 20.0f;

struct KnobPlacement
{
    juce::Rectangle<float> bounds;
    const char* name;
    const char* unit;
    float minimum, maximum, mid, defaultValue;
    bool upperRow;
    std::vector<std::pair<float, const char*>> labels;

    juce::Point<float> centre() const { return bounds.getCentre(); }
    float proportion (float v) const { return skewedProportion (v, minimum, maximum, mid); }
};

inline const std::vector<KnobPlacement>& knobLayout()
{
    const float linear = std::nanf ("");
    // clang-format off
    static const std::vector<KnobPlacement> knobs {
        { { 105, 37, 58, 58 }, "INPUT", "dB", -20.0f, 8.0f, 0.0f, 0.0f, true,
          { { -20.0f, "-20" }, { -10.0f, "-10" }, { -5.0f, "-5" }, { 0.0f, "0" }, { 4.0f, "+4" }, { 8.0f, "+8" } } },
        { { 187, 37, 58, 58 }, "THRESHOLD", "dB", -20.0f, 20.0f, 5.2f, 0.0f, true,
          { { -20.0f, "-20" }, { -10.0f, "-10" }, { 0.0f, "0" }, { 5.0f, "+5" }, { 10.0f, "+10" }, { 20.0f, "+20" } } },
        { { 268, 37, 58, 58 }, "LF", "dB", -15.0f, 15.0f, linear, 0.0f, true,
          { { -15.0f, "-15" }, { -10.0f, "" }, { -5.0f, "-5" }, { 0.0f, "0" }, { 5.0f, "+5" }, { 10.0f, "" }, { 15.0f, "+15" } } },
        { { 351, 37, 58, 58 }, "HF", "dB", -15.0f, 15.0f, linear, 0.0f, true,
          { { -15.0f, "-15" }, { -10.0f, "" }, { -5.0f, "-5" }, { 0.0f, "0" }, { 5.0f, "+5" }, { 10.0f, "" }, { 15.0f, "+15" } } },
        { { 433, 37, 58, 58 }, "RATIO", "", 1.0f, 20.0f, 5.5f, 5.5f, true,
          { { 1.0f, "1" }, { 2.0f, "2" }, { 3.0f, "3" }, { 4.0f, "4" }, { 6.0f, "6" }, { 10.0f, "10" }, { 20.0f, "20" } } },
        { { 105, 152, 58, 58 }, "ATTACK", "ms", 0.002f, 0.2f, linear, 0.02f, false,
          { { 0.002f, "2" }, { 0.05f, "50" }, { 0.1f, "100" }, { 0.15f, "150" }, { 0.2f, "200" } } },
        { { 187, 152, 58, 58 }, "RELEASE", "s", 0.01f, 1.0f, linear, 0.12f, false,
          { { 0.01f, ".01" }, { 0.25f, ".25" }, { 0.5f, ".5" }, { 0.75f, ".75" }, { 1.0f, "1" } } },
        { { 268, 152, 58, 58 }, "LF FREQ", "Hz", 60.0f, 1000.0f, 200.0f, 200.0f, false,
          { { 60.0f, "60" }, { 100.0f, "100" }, { 200.0f, "200" }, { 400.0f, "400" }, { 700.0f, "700" }, { 1000.0f, "1k" } } },
        { { 351, 152, 58, 58 }, "HF FREQ", "Hz", 600.0f, 10000.0f, 2000.0f, 2000.0f, false,
          { { 600.0f, ".6k" }, { 1000.0f, "1k" }, { 2000.0f, "2k" }, { 4000.0f, "4k" }, { 7000.0f, "7k" }, { 10000.0f, "10k" } } },
        { { 433, 152, 58, 58 }, "MAKE-UP", "dB", 0.0f, 10.0f, 3.5f, 0.0f, false,
          { { 0.0f, "0" }, { 1.0f, "1" }, { 2.0f, "2" }, { 3.5f, "3.5" }, { 5.0f, "5" }, { 7.0f, "7" }, { 10.0f, "10" } } },
        { { 1088, 37, 58, 58 }, "OUTPUT", "dB", -20.0f, 6.0f, 0.0f, 0.0f, true,
          { { -20.0f, "-20" }, { -10.0f, "-10" }, { -5.0f, "-5" }, { 0.0f, "0" }, { 3.0f, "+3" }, { 6.0f, "+6" } } },
    };
    // clang-format on
    return knobs;
}

struct SwitchPlacement
{
    juce::Rectangle<float> bounds;
    const char* label;
    bool isPre;
};

// In the front panel's child order: gain +10, TSP, pre EQ, side-chain in, listen, compressor, EQ in.
inline const std::vector<SwitchPlacement>& switchLayout()
{
    // clang-format off
    static const std::vector<SwitchPlacement> switches {
        { { 110, 104, 40, 40 }, "+10 dB", false },
        { { 150, 104, 40, 40 }, "TSP", false },
        { { 190, 104, 40, 40 }, "EQ", true },
        { { 271, 104, 40, 40 }, "SC IN", false },
        { { 353, 104, 40, 40 }, "LISTEN", false },
        { { 436, 104, 40, 40 }, "COMP", false },
        { { 1092, 104, 40, 40 }, "EQ IN", false },
    };
    // clang-format on
    return switches;
}

struct FaderPlacement
{
    juce::Rectangle<float> bounds;
    float capCentreX; // inside the fader's own bounds
    float range; // symmetric: -range .. +range dB, 0 dB at the middle
    const char* frequency;
    const char* shape;

    float centreX() const { return bounds.getX() + capCentreX; }
    float proportion (float v) const { return skewedProportion (v, -range, range, 0.0f); }
    float capY (float v) const { return bounds.getY() + faderCapY (proportion (v)); }
};

inline const std::vector<FaderPlacement>& faderLayout()
{
    // clang-format off
    static const std::vector<FaderPlacement> faders {
        { { 756, 35, 45, 150 }, 22.5f, 24.0f, "15 Hz", "SHELF" },
        { { 790, 35, 45, 150 }, 22.5f, 8.0f, "125 Hz", "PEAK" },
        { { 823, 35, 45, 150 }, 22.5f, 4.0f, "500 Hz", "PEAK" },
        { { 856, 35, 45, 150 }, 22.5f, 4.0f, "2 kHz", "PEAK" },
        { { 890, 35, 45, 150 }, 22.5f, 10.0f, "5 kHz", "SHELF" },
        { { 924, 35, 33, 150 }, fader6CapCentre, 20.0f, "32 kHz", "SHELF" },
    };
    // clang-format on
    return faders;
}
} // namespace lumora::artwork
