// What kind of band a band is, as the engine tells them apart: the kind
// numbers that order headers, data bands and footers when bands are linked,
// and the small questions the layout asks about a band's class.
#pragma once

namespace orv {

class TfrxBand;
class TfrxComponent;

// Kind numbers: the index of the band's class in the engine's table
// (report title 0 ... overlay 17); classes outside the table give 0.
enum TfrxBandKind {
    bkReportTitle,
    bkReportSummary,
    bkPageHeader,
    bkPageFooter,
    bkHeader,
    bkFooter,
    bkMasterData,
    bkDetailData,
    bkSubdetailData,
    bkDataBand4,
    bkDataBand5,
    bkDataBand6,
    bkGroupHeader,
    bkGroupFooter,
    bkChild,
    bkColumnHeader,
    bkColumnFooter,
    bkOverlay,
};

int BandKindNumber(const TfrxBand& band);

bool IsDataBand(const TfrxComponent* c);
bool IsGroupHeader(const TfrxComponent* c);
bool IsHeader(const TfrxComponent* c);
bool IsPageHeader(const TfrxComponent* c);
bool IsPageFooter(const TfrxComponent* c);
bool IsReportTitle(const TfrxComponent* c);
bool IsOverlay(const TfrxComponent* c);
bool IsNullBand(const TfrxComponent* c);
bool IsChildBand(const TfrxComponent* c);
// A data band laid out in more than one column.
bool IsMultiColumn(const TfrxComponent* c);

} // namespace orv
