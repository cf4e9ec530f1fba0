// The bands of a report page: horizontal strips that hold views and that the
// engine places per report, page, column, group and data record.
#pragma once

#include "model/Component.h"
#include "model/DataSet.h"
#include "model/Fill.h"
#include "platform/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace orv {

class TfrxChild;
class TfrxGroupHeader;

// Gaps around a band's fill, in pixels.
class TfrxFillGaps : public TPersistent {
public:
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    int Top = 0;
    int Left = 0;
    int Bottom = 0;
    int Right = 0;
};

class TfrxBand : public TfrxReportComponent {
public:
    using TfrxReportComponent::TfrxReportComponent;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    TfrxFillSlot FillSlot;
    TfrxFillGaps FillGap;
    bool Vertical = false;
    std::string OnAfterCalcHeight;
    std::string OnAfterPrint;
    std::string OnBeforePrint;

    // Settings that several kinds of band publish (each kind its own subset).
    bool AllowSplit = false;
    TComponentLink<TfrxChild> Child;
    bool KeepChild = false;
    bool KeepTogether = false;
    std::string OutlineText;
    bool PrintChildIfInvisible = false;
    bool ReprintOnNewPage = false;
    bool StartNewPage = false;
    bool Stretched = false;

    // --- run state of the band engine, never stored ---
    // True while the band is repeated at the top of a new page or column.
    bool Overflow = false;
    // A data band's nested data bands; a group header's group chain.
    std::vector<TfrxBand*> LinkedBands;
    // A data band's header and footer; a group header's footer.
    TfrxBand* HeaderBand = nullptr;
    TfrxBand* FooterBand = nullptr;
    // A data band's outermost group header.
    TfrxGroupHeader* FirstGroup = nullptr;
    // The values of the system variables Line and Line# while it is shown.
    int LineCounter = 0;
    int LineThroughCounter = 0;
    // Some of its views lie inside vertical bands.
    bool HostsVerticalBands = false;
    // Views beyond this count are copies added for vertical bands; -1: none.
    int OwnObjectCount = -1;
    // Height after filling and stretching.
    long double PlacedHeight = 0;
};

class TfrxDataBand : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    TfrxDataSet* DataSet() const { return FDataSet.DataSet(); }
    void SetDataSet(TfrxDataSet* value) { FDataSet.SetDataSet(value); }
    std::string DataSetName() const { return FDataSet.Name(); }
    void SetDataSetName(const std::string& value) { FDataSet.SetName(this, value); }

    int Columns = 0;
    long double ColumnWidth = 0;
    long double ColumnGap = 0;
    bool FooterAfterEach = false;
    std::string Filter;
    bool KeepFooter = false;
    bool KeepHeader = false;
    bool PrintIfDetailEmpty = false;
    int RowCount = 0;
    std::string OnMasterDetail;

    // --- run state of the band engine, never stored ---
    // Current column (from 1) of a multi-column band, and the lowest Y that
    // the columns of the current row reached.
    int BandColumn = 1;
    long double ColumnBottom = 0;
    // Yields RowCount records for a band without a dataset; made by the
    // engine when it links such a band.
    std::unique_ptr<TfrxDataSet> RowCountDataSet;

private:
    TfrxDataSetBinding FDataSet;
};

class TfrxMasterData : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxDetailData : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxSubdetailData : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxDataBand4 : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxDataBand5 : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxDataBand6 : public TfrxDataBand {
public:
    using TfrxDataBand::TfrxDataBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxColumnHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxColumnFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxReportTitle : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxReportSummary : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxChild : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxNullBand : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxPageHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    bool PrintOnFirstPage = true;
};

class TfrxPageFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    bool PrintOnFirstPage = true;
    bool PrintOnLastPage = true;
};

class TfrxGroupHeader : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    std::string Condition;
    bool DrillDown = false;
    bool ExpandDrillDown = false;
    bool ResetPageNumbers = false;
    bool ShowFooterIfDrillDown = false;
    bool ShowChildIfDrillDown = false;
    std::string DrillName;

    // Run state: the value of Condition for the current group.
    Value LastConditionValue;
};

class TfrxGroupFooter : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    bool HideIfSingleDataRecord = false;
};

class TfrxOverlay : public TfrxBand {
public:
    using TfrxBand::TfrxBand;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();

    bool PrintOnTop = false;
};

} // namespace orv
