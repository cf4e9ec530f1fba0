/*
 * Turns a report page's paper size, margins and column settings into the pixel geometry the engine
 * lays bands into. PageGeometryOf takes the paper less its margins, rejects a page with no
 * printable width, or no printable height unless it is endless, then clamps the column count. It
 * next derives one column width in millimetres and has ColumnPositionsOf give every column's left
 * edge in pixels. ColumnLeft later reads those edges by 1-based number.
 */
#include "engine/PageGeometry.h"

#include "engine/GeometryMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberText.h"
#include "model/Pages.h"
#include "model/Units.h"
#include "platform/Exception.h"

#include <algorithm>

namespace orv {

namespace {

// Less printable width or height than this leaves the engine nothing to lay
// a band into; splitting a band over such pages would never end.
constexpr long double kMinPrintableExtent = 1; // pixel

// Column widths are computed in millimetres and given in pixels.
std::vector<long double> ColumnPositionsOf(const TfrxReportPage& page, int columns, long double columnWidthMM)
{
    std::vector<long double> positions;
    for (int i = 0; i < columns; ++i) {
        // Each column defaults to i column widths from the left margin, so 3 columns of 60 mm sit
        // at 0, 60 and 120 mm; an entry in ColumnPositions replaces that default, and columns past
        // the list's end keep it.
        long double mm = i * columnWidthMM;
        if (static_cast<std::size_t>(i) < page.ColumnPositions.Count()) {
            const std::string& text = page.ColumnPositions[static_cast<std::size_t>(i)];
            if (!TextToFloat(text, mm))
                throw Exception(FormatMessage(msg::BadColumnPosition, {page.Name(), std::to_string(i + 1), text}));
        }
        positions.push_back(mm * fr01cm);
    }
    return positions;
}

} // namespace

long double TfrxPageGeometry::ColumnLeft(int column) const
{
    // Column 0, negative numbers and numbers past the last column all raise; an existing column
    // maps to index column - 1.
    if (column < 1 || static_cast<std::size_t>(column) > ColumnPositions.size())
        throw Exception(FormatMessage(msg::NoSuchPageColumn, {PageName, std::to_string(column)}));
    return ColumnPositions[static_cast<std::size_t>(column) - 1];
}

TfrxPageGeometry PageGeometryOf(const TfrxReportPage& page)
{
    TfrxPageGeometry g;
    g.PageName = page.Name();
    g.PageWidth = page.PaperWidth() * fr01cm - page.LeftMargin * fr01cm - page.RightMargin * fr01cm;
    g.PageHeight = page.PaperHeight() * fr01cm - page.TopMargin * fr01cm - page.BottomMargin * fr01cm;
    // The width is checked on every page, endless or not.
    if (g.PageWidth < kMinPrintableExtent)
        throw Exception(
            FormatMessage(msg::NoPrintableWidth, {page.Name(), FloatToText(page.LeftMargin + page.RightMargin),
                                                  FloatToText(page.PaperWidth())}));
    if (g.PageHeight < kMinPrintableExtent && !page.EndlessHeight)
        throw Exception(
            FormatMessage(msg::NoPrintableHeight, {page.Name(), FloatToText(page.TopMargin + page.BottomMargin),
                                                   FloatToText(page.PaperHeight())}));
    // A negative column count becomes 0 and a count above kMaxPageColumns is cut down to it.
    g.Columns = std::clamp(page.Columns(), 0, kMaxPageColumns);
    if (g.Columns == 0)
        return g;
    // Without a set width, the pixel width goes back to millimetres and is shared out: 190 mm
    // printable over 2 columns gives 95 mm each.
    const long double widthMM = page.ColumnWidth > 0 ? page.ColumnWidth : g.PageWidth / fr01cm / g.Columns;
    g.ColumnWidth = widthMM * fr01cm;
    g.ColumnPositions = ColumnPositionsOf(page, g.Columns, widthMM);
    return g;
}

} // namespace orv
