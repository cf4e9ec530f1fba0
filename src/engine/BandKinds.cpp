/*
 * Answers the engine's questions about a band's class. A kind number is a band's index in a table
 * of class accessors kept in kind order. The Is... tests are single dynamic_casts. BandKindNumber
 * tests every table entry against the band.
 */
#include "engine/BandKinds.h"

#include "model/Bands.h"

#include <iterator>

namespace orv {

namespace {

using ClassOf = const TClassInfo& (*)();

// In kind-number order.
const ClassOf kKindClasses[] = {
    &TfrxReportTitle::StaticClass,  &TfrxReportSummary::StaticClass, &TfrxPageHeader::StaticClass,
    &TfrxPageFooter::StaticClass,   &TfrxHeader::StaticClass,        &TfrxFooter::StaticClass,
    &TfrxMasterData::StaticClass,   &TfrxDetailData::StaticClass,    &TfrxSubdetailData::StaticClass,
    &TfrxDataBand4::StaticClass,    &TfrxDataBand5::StaticClass,     &TfrxDataBand6::StaticClass,
    &TfrxGroupHeader::StaticClass,  &TfrxGroupFooter::StaticClass,   &TfrxChild::StaticClass,
    &TfrxColumnHeader::StaticClass, &TfrxColumnFooter::StaticClass,  &TfrxOverlay::StaticClass,
};

} // namespace

// A later match overwrites an earlier one, so the result is the highest matching index. For
// example, a band inheriting from entries 4 and 6 gives 6. No match leaves 0, the same number as
// the report title.
int BandKindNumber(const TfrxBand& band)
{
    int number = 0;
    for (int i = 0; i < static_cast<int>(std::size(kKindClasses)); ++i)
        if (band.InheritsFrom(kKindClasses[i]()))
            number = i;
    return number;
}

bool IsDataBand(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxDataBand*>(c) != nullptr;
}
bool IsGroupHeader(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxGroupHeader*>(c) != nullptr;
}
bool IsHeader(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxHeader*>(c) != nullptr;
}
bool IsPageHeader(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxPageHeader*>(c) != nullptr;
}
bool IsPageFooter(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxPageFooter*>(c) != nullptr;
}
bool IsReportTitle(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxReportTitle*>(c) != nullptr;
}
bool IsOverlay(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxOverlay*>(c) != nullptr;
}
bool IsNullBand(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxNullBand*>(c) != nullptr;
}
bool IsChildBand(const TfrxComponent* c)
{
    return dynamic_cast<const TfrxChild*>(c) != nullptr;
}

// False for a null pointer and for any non-data band. A data band with Columns 0 or 1 counts as
// single-column.
bool IsMultiColumn(const TfrxComponent* c)
{
    const auto* d = dynamic_cast<const TfrxDataBand*>(c);
    return d && d->Columns > 1;
}

} // namespace orv
