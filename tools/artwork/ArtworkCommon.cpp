/*
 * Shared helpers for the artwork tool: loading a font from a file, setting a line of type centred
 * on a point, drawing one film-strip frame at half size, and writing images as PNG files. writePng
 * saves any image through the framework's encoder. writePalettePng first reduces a white-and-red
 * image to a 31-entry indexed palette with a transparency table. It then encodes that palette
 * image with libpng directly, and libpng's errors jump back to a setjmp inside encodePalettePng,
 * which turns them into a false result.
 */
#include "ArtworkCommon.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace lumora::artwork
{
juce::Typeface::Ptr loadTypeface (const juce::File& file)
{
    juce::MemoryBlock data;

    // A missing, unreadable or empty file yields a null pointer, which the caller must check.
    if (! file.loadFileAsData (data) || data.isEmpty())
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

void drawCentredText (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float height,
                      juce::Typeface::Ptr typeface, juce::Colour colour, float kerning)
{
    juce::Font font (typeface);
    font.setHeight (height);
    font.setExtraKerningFactor (kerning);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    const auto box = glyphs.getBoundingBox (0, -1, true);

    // Centre on the cap height rather than the full box so that digits and capitals sit level.
    const float capHeight = font.getAscent() * 0.7f;
    // The glyphs were laid with their baseline at y = 0, so this shift puts the box's horizontal
    // centre on centre.x and the baseline half a cap height below centre.y; with an ascent of 10,
    // the cap height is 7 and the baseline lands 3.5 below the centre.
    glyphs.moveRangeOfGlyphs (0, -1, centre.x - box.getCentreX(), centre.y + capHeight * 0.5f);

    g.setColour (colour);
    glyphs.draw (g);
}

void drawFilmStripFrame (juce::Graphics& g, const juce::Image& strip, int numFrames, juce::Rectangle<float> bounds,
                         float proportion)
{
    const int frameHeight = strip.getHeight() / numFrames;
    // Rounding up picks the frame: with 102 frames and proportion 0.5, 101 × 0.5 = 50.5 gives
    // frame 51, read from y = 51 × frameHeight.
    const int frame = (int) std::ceil ((double) (numFrames - 1) * (double) proportion);
    const int frameY = frame * frameHeight;
    auto source = strip.getClippedImage ({ 0, frameY, strip.getWidth(), strip.getHeight() - frameY });

    juce::Graphics::ScopedSaveState s (g);
    g.reduceClipRegion (bounds.toNearestInt());
    // The strip holds double-density frames, so halving maps a 116-pixel frame onto 58 units at
    // the bounds' corner; the clip hides the frames below it in the strip.
    g.drawImageTransformed (source, juce::AffineTransform::scale (0.5f).translated (bounds.getX(), bounds.getY()));
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    // FileOutputStream appends to an existing file, so the old file is removed first to leave only
    // the new image.
    file.deleteFile();
    juce::FileOutputStream out (file);

    if (out.failedToOpen())
        return false;

    juce::PNGImageFormat png;
    // Both the encoder's result and the stream's status must be good for success.
    return png.writeImageToStream (image, out) && out.getStatus().wasOk();
}

namespace
{
// Levels of coverage per ink; with two inks and the clear entry the palette holds 1 + 2 × 15 = 31
// colours.
constexpr int alphaLevels = 15;
const juce::Colour paletteInks[] = { juce::Colours::white, juce::Colour (0xffe0281e) };

// libpng must not return from its error handler, so this jumps back to the setjmp in
// encodePalettePng, which then returns false.
void onPngWriteError (png_structp png, png_const_charp) { png_longjmp (png, 1); }

// Warnings are dropped without output.
void onPngWarning (png_structp, png_const_charp) {}

// Kept apart so that nothing of the caller's lives across the error jump.
bool encodePalettePng (png_structp png, png_infop info, std::FILE* fp, png_uint_32 w, png_uint_32 h,
                       const std::vector<png_color>& palette, const std::vector<png_byte>& alphas, png_bytepp rows)
{
    // Returns here with a non-zero value when onPngWriteError jumps, skipping the rest of the
    // encoding on any libpng error.
    if (setjmp (png_jmpbuf (png)) != 0)
        return false;

    png_init_io (png, fp);
    png_set_IHDR (png, info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                  PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE (png, info, palette.data(), (int) palette.size());
    png_set_tRNS (png, info, alphas.data(), (int) alphas.size(), nullptr);
    png_set_rows (png, info, rows);
    png_write_png (png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}
} // namespace

bool writePalettePng (const juce::Image& image, const juce::File& file)
{
    const int w = image.getWidth(), h = image.getHeight();

    // Index 0 is clear; then each ink at 15 levels of coverage.
    std::vector<png_color> palette (1, png_color { 0, 0, 0 });
    std::vector<png_byte> alphas (1, 0);

    for (auto ink : paletteInks)
    {
        for (int level = 1; level <= alphaLevels; ++level)
        {
            palette.push_back ({ ink.getRed(), ink.getGreen(), ink.getBlue() });
            // Level 1 gives round(255 / 15) = 17, level 15 gives 255.
            alphas.push_back ((png_byte) juce::roundToInt (255.0f * (float) level / (float) alphaLevels));
        }
    }

    std::vector<png_byte> pixels ((size_t) w * (size_t) h);
    {
        const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const auto c = data.getPixelColour (x, y);
                // Alpha maps onto 0 to 15: alpha 128 gives round(7.53) = 8, while any alpha below
                // 9 rounds to 0 and the pixel becomes index 0, fully clear.
                const int level = juce::roundToInt ((float) c.getAlpha() * (float) alphaLevels / 255.0f);
                png_byte index = 0;

                if (level > 0)
                {
                    // Tells the two inks apart by red minus green: full white gives 0, the mark's
                    // full red gives 0xe0 − 0x28 = 184.
                    const bool isRed = (int) c.getRed() - (int) c.getGreen() > 60;
                    // White at level L takes index L (1 to 15), red takes 15 + L (16 to 30),
                    // matching the order the palette was built in.
                    index = (png_byte) (1 + (isRed ? alphaLevels : 0) + level - 1);
                }

                pixels[(size_t) y * (size_t) w + (size_t) x] = index;
            }
        }
    }

    auto* fp = std::fopen (file.getFullPathName().toRawUTF8(), "wb");

    if (fp == nullptr)
        return false;

    auto* png = png_create_write_struct (PNG_LIBPNG_VER_STRING, nullptr, onPngWriteError, onPngWarning);
    auto* info = png != nullptr ? png_create_info_struct (png) : nullptr;
    // libpng takes one pointer per row into the packed pixel buffer, each w bytes after the last.
    std::vector<png_bytep> rows ((size_t) h);

    for (int y = 0; y < h; ++y)
        rows[(size_t) y] = pixels.data() + (size_t) y * (size_t) w;

    const bool ok = info != nullptr
                    && encodePalettePng (png, info, fp, (png_uint_32) w, (png_uint_32) h, palette, alphas, rows.data());

    // Frees both structs, passing info only when it was created.
    png_destroy_write_struct (&png, info != nullptr ? &info : nullptr);
    // The file is closed even when encoding failed; a failed close also counts as failure.
    return std::fclose (fp) == 0 && ok;
}
} // namespace lumora::artwork
