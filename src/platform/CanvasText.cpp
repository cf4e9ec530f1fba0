/*
 * Draws a line of UTF-16 text onto a TBitmapCanvas with FreeType. DrawCanvasText takes the lock of
 * the process-wide face cache, opens or reuses the face, sets its size and renders the line into
 * an unturned coverage buffer. It releases the lock before blending that coverage onto the bitmap.
 * The blend can turn the text by 90, 180 or 270 degrees and writes only inside the canvas's
 * clipping rectangle.
 */
#include "platform/CanvasText.h"

#include "platform/Exception.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace orv {
namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The line as coverage bytes, unturned: Width by Height, baseline at Ascent.
struct TCoverage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Bytes;
};

TCoverage Render(FT_Face face, std::u16string_view text)
{
    // Ascent and descent are rounded up from 26.6 fixed point: an ascender of 700 gives (700 + 63)
    // / 64 = 11 pixels.
    const long ascent = (face->size->metrics.ascender + 63) / 64;
    const long descent = (-face->size->metrics.descender + 63) / 64;
    long width = 0;
    // The first pass only measures: the width is the sum of the rounded advances of the characters
    // that load, and characters that fail are skipped in both passes.
    for (char16_t c : text)
        if (FT_Load_Char(face, c, FT_LOAD_DEFAULT) == 0)
            width += (face->glyph->advance.x + 32) / 64;
    TCoverage line;
    // The clamp keeps each side within 0..32768, which bounds the buffer at 32768 by 32768 bytes.
    line.Width = static_cast<int>(std::clamp<long>(width, 0, 1 << 15));
    line.Height = static_cast<int>(std::clamp<long>(ascent + descent, 0, 1 << 15));
    line.Bytes.assign(static_cast<std::size_t>(line.Width) * static_cast<std::size_t>(line.Height), 0);
    long pen = 0;
    for (char16_t c : text) {
        if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // Glyph bitmaps are placed bitmap_left from the pen and bitmap_top above the
                // baseline at Ascent; cells outside the line are dropped.
                const long x = pen + g->bitmap_left + col, y = ascent - g->bitmap_top + row;
                if (x < 0 || y < 0 || x >= line.Width || y >= line.Height)
                    continue;
                std::uint8_t& cell = line.Bytes[static_cast<std::size_t>(y) * line.Width + static_cast<std::size_t>(x)];
                // Where glyphs overlap, the stronger coverage is kept instead of the sum.
                cell = std::max(cell, g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]);
            }
        pen += (g->advance.x + 32) / 64;
    }
    return line;
}

// The font engine and the faces drawn with so far, kept for the process: a
// barcode's digits on every page must not open the font file every time.
// The engine's faces are not safe for two threads at once, hence the lock
// held from the lookup to the end of the rendering.
class TFaceCache {
public:
    TFaceCache()
    {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0)
            throw Exception("The font engine cannot start");
        FLibrary.reset(library);
    }
    ~TFaceCache() { FFaces.clear(); } // the faces before the engine
    TFaceCache(const TFaceCache&) = delete;
    TFaceCache& operator=(const TFaceCache&) = delete;

    std::mutex Lock;

    FT_Face Face(const std::string& path, int index)
    {
        // operator[] inserts an empty entry on first use. If opening fails, the entry stays empty
        // and the next call tries again.
        auto& face = FFaces[{path, index}];
        if (!face) {
            FT_Face raw = nullptr;
            if (FT_New_Face(FLibrary.get(), path.c_str(), index, &raw) != 0)
                throw Exception("Cannot read the font file " + path);
            face.reset(raw);
        }
        return face.get();
    }

private:
    std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryDeleter> FLibrary;
    std::map<std::pair<std::string, int>, std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceDeleter>> FFaces;
};

TFaceCache& Faces()
{
    // Created on the first call. If the engine fails to start, the exception reaches the caller
    // and the next call tries to construct the cache again.
    static TFaceCache cache;
    return cache;
}

// Lays coverage A of colour Color over the pixel (premultiplied by alpha).
void Blend(TRGBA& p, TColor color, int a)
{
    // Takes the colour with red in the low byte and mixes each channel at weight A against the old
    // value at 255 - A: red 255 at A 128 over red 0 gives 128.
    const int keep = 255 - a;
    p.R = static_cast<std::uint8_t>(((color & 0xFF) * a + p.R * keep) / 255);
    p.G = static_cast<std::uint8_t>((((color >> 8) & 0xFF) * a + p.G * keep) / 255);
    p.B = static_cast<std::uint8_t>((((color >> 16) & 0xFF) * a + p.B * keep) / 255);
    // Coverage adds to alpha as in compositing: A 128 over alpha 0 gives 128.
    p.A = static_cast<std::uint8_t>(a + p.A * keep / 255);
}

} // namespace

void DrawCanvasText(TBitmapCanvas& canvas, const TCanvasFont& font, std::u16string_view text, long double left,
                    long double top, int angle)
{
    // Nothing is drawn for empty text or a size outside (0, 10000]; the negated test also turns
    // away a NaN size.
    if (text.empty() || !(font.PixelSize > 0) || font.PixelSize > 10000)
        return;
    TCoverage line;
    {
        TFaceCache& faces = Faces();
        const std::lock_guard lock(faces.Lock);
        const FT_Face face = faces.Face(font.FilePath, font.FaceIndex);
        // The size is set in 26.6 points at 72 dots per inch, so a point is one pixel: PixelSize
        // 12.5 gives 800.
        FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(font.PixelSize * 64)), 72, 72);
        line = Render(face, text);
    }
    // Any angle other than 90, 180 or 270 draws unturned.
    const int turn = angle == 90 || angle == 180 || angle == 270 ? angle : 0;
    const int ox = static_cast<int>(std::lround(left)), oy = static_cast<int>(std::lround(top));
    const TDeviceRect clip = canvas.ClipRect();
    TBitmap32& bitmap = canvas.Bitmap();
    for (int y = 0; y < line.Height; ++y)
        for (int x = 0; x < line.Width; ++x) {
            const int a = line.Bytes[static_cast<std::size_t>(y) * line.Width + static_cast<std::size_t>(x)];
            if (a == 0)
                continue;
            // The cell turned counter-clockwise about its top-left corner.
            const int dx = turn == 0 ? x : turn == 90 ? y : turn == 180 ? -x - 1 : -y - 1;
            // At 90 degrees the line runs upwards from the origin: cell (2, 0) lands at (0, -3)
            // from it.
            const int dy = turn == 0 ? y : turn == 90 ? -x - 1 : turn == 180 ? -y - 1 : x;
            const int px = ox + dx, py = oy + dy;
            // Each pixel is tested against the canvas's clipping rectangle, which the canvas keeps
            // inside the bitmap.
            if (px >= clip.Left && px < clip.Right && py >= clip.Top && py < clip.Bottom)
                Blend(bitmap.Pixel(px, py), font.Color, a);
        }
}

} // namespace orv
