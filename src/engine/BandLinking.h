// Band linking: before a run, every report page ties its headers, footers,
// group headers and footers to their data bands and nests detail bands under
// their masters, in the vertical order of the template.
#pragma once

namespace orv {

class TfrxDataBand;
class TfrxDataSet;
class TfrxReport;
class TfrxReportPage;

// Links the page's horizontal bands (Vertical false) or its vertical bands,
// writing what cannot be linked into the report's errors.
void LinkBands(TfrxReportPage& page, bool vertical, TfrxReport& report);

// The dataset a data band walks: its own, else its built-in counting
// dataset when it has a RowCount; none otherwise.
TfrxDataSet* BandDataSet(const TfrxDataBand& band);

} // namespace orv
