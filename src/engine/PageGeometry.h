// The printable area and the page columns of a report page, in report
// pixels, as the engine lays bands into them: checked once at the start of a
// page sequence, so that a page the engine cannot fill is a clear error.
#pragma once

#include <string>
#include <vector>

namespace orv {

class TfrxReportPage;

struct TfrxPageGeometry {
    std::string PageName;
    // The paper less its margins (each term converted on its own).
    long double PageWidth = 0;
    long double PageHeight = 0;
    // 0 without page columns.
    int Columns = 0;
    long double ColumnWidth = 0;
    // Left edge of each page column from the left margin.
    std::vector<long double> ColumnPositions;

    // The left edge of page column Column (1-based); a column the page does
    // not have raises orv::Exception.
    long double ColumnLeft(int column) const;
};

// The geometry of the page. Margins that leave less than a pixel of printable
// width (or height, unless the page grows with its content) and column
// positions that are not numbers raise orv::Exception. Columns without a
// position of their own are placed ColumnWidth apart (the printable width
// shared out when ColumnWidth is not set).
TfrxPageGeometry PageGeometryOf(const TfrxReportPage& page);

} // namespace orv
