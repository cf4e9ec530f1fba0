// The texts that preparing a report can leave in the report's errors: the
// report resources by their keys, the fixed English texts of dataset
// conflicts, and the engine's own texts for templates it cannot lay out.
#pragma once

namespace orv::msg {

// Report resources
inline constexpr const char* clScrError = "Error en el script en %s: %s";
inline constexpr const char* enUnconnHeader = "Cabecera/Pie no conectadas";
inline constexpr const char* enUnconnGroup = "No hay banda de datos para el grupo";
inline constexpr const char* enUnconnGFooter = "No hay cabecera de grupo para";
inline constexpr const char* enBandPos = "Posici\xF3n incorrecta para la banda:";

// Datasets that two levels of the report would walk at once
inline constexpr const char* SameDataSetReportPage = "Cannot use the same dataset for Report.DataSet and Page.DataSet";
inline constexpr const char* SameDataSetReportBand = "Cannot use the same dataset for Report.DataSet and Band.DataSet";
inline constexpr const char* SameDataSetPageBand = "Cannot use the same dataset for Page.DataSet and Band.DataSet";

// Templates that would never finish; completed with the band or page name
inline constexpr const char* ChildChainLoop = "The child bands of %s lead back to %s; the chain is cut there";
inline constexpr const char* NoRoomForBand = "No room for band %s on an empty page";
inline constexpr const char* SubreportLoop = "Sub-report %s shows a page that already runs (%s)";

} // namespace orv::msg
