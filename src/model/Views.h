// The views that stand on bands: the view base with frame, fill, hyperlink
// and data binding; stretchable views; text memos; lines; shapes; pictures;
// sub-report frames.
#pragma once

#include "core/WideStrings.h"
#include "model/Component.h"
#include "model/DataSet.h"
#include "model/Fill.h"
#include "model/Frame.h"
#include "model/Highlight.h"
#include "model/Hyperlink.h"
#include "model/Picture.h"
#include "platform/Value.h"

#include <string>

namespace orv {

class TfrxReportPage;
class TfrxStyleItem;
class TfrxCustomMemoView;

// What a memo's current rectangle holds of its text: the part that fits,
// the part left over, whether the cut fell inside a paragraph, and the
// height left unused below the last line that fits (0 when not one fits).
struct TfrxMemoSplit {
    std::u16string Kept;
    std::u16string Overflow;
    bool ParagraphContinues = false;
    long double LeftoverHeight = 0;
};

// Measures and splits memo text for CalcHeight, CalcWidth and part-by-part
// output. The text layout sits above the model and installs itself here
// when it is first made.
class TfrxMemoMeasurer {
public:
    virtual ~TfrxMemoMeasurer() = default;
    virtual long double CalcHeight(const TfrxCustomMemoView& memo) = 0;
    virtual long double CalcWidth(const TfrxCustomMemoView& memo) = 0;
    virtual TfrxMemoSplit Split(const TfrxCustomMemoView& memo) = 0;
};

void SetMemoMeasurer(TfrxMemoMeasurer* measurer);

enum TfrxAlign { baNone, baLeft, baRight, baCenter, baWidth, baBottom, baClient };
enum TfrxShiftMode { smDontShift, smAlways, smWhenOverlapped };
enum TfrxStretchMode { smDontStretch, smActualHeight, smMaxHeight };
enum TfrxVisibilityType { vsPreview, vsExport, vsPrint };
using TfrxVisibilityTypes = TSet<TfrxVisibilityType>;
enum TfrxHAlign { haLeft, haRight, haCenter, haBlock };
enum TfrxVAlign { vaTop, vaBottom, vaCenter };
enum TfrxShapeKind { skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2 };

inline constexpr TfrxVisibilityTypes AllVisibility{vsPreview, vsExport, vsPrint};

class TfrxView : public TfrxReportComponent {
public:
    explicit TfrxView(TComponent* AOwner) : TfrxReportComponent(AOwner) {}
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfInOutput, cfPlainView}; }

    TfrxCustomFill& Fill() const { return FillSlot.Fill(); }
    TfrxFillType FillType() const { return FillSlot.FillType(); }
    void SetFillType(TfrxFillType type) { FillSlot.SetFillType(type); }
    TColor Color() const { return FillSlot.Color(); }
    void SetColor(TColor value) { FillSlot.SetColor(value); }
    TBrushStyle BrushStyle() const { return FillSlot.BrushStyle(); }
    void SetBrushStyle(TBrushStyle value) { FillSlot.SetBrushStyle(value); }
    // Also saves TagStr and the hyperlink value, and makes the view the
    // script's Self.
    void BeforeOutput() override;
    // Computes what the view shows for the current record: the bracketed
    // expressions of TagStr and of the hyperlink value.
    virtual void FetchData();
    void AfterOutput() override;

    // Whether vsPrint is among Visibility.
    bool Printable() const { return Visibility.Has(vsPrint); }
    void SetPrintable(bool value) { Visibility.Set(vsPrint, value); }

    // Binding: setting the dataset also takes its user name; setting a name
    // looks the dataset up; the name read is the dataset's while one is set.
    TfrxDataSet* DataSet() const { return FDataSet.DataSet(); }
    void SetDataSet(TfrxDataSet* value) { FDataSet.SetDataSet(value); }
    std::string DataSetName() const { return FDataSet.Name(); }
    void SetDataSetName(const std::string& value) { FDataSet.SetName(this, value); }

    TfrxFrame Frame;
    TfrxFillSlot FillSlot;
    TfrxHyperlink Hyperlink;
    TfrxAlign Align = baNone;
    TfrxShiftMode ShiftMode = smAlways;
    TfrxVisibilityTypes Visibility = AllVisibility;
    int GroupIndex = 0;
    int Cursor = 0;
    std::string Hint;
    bool ShowHint = false;
    std::string DataField;
    std::string TagStr;
    std::string URL;
    std::string OnAfterData;
    std::string OnAfterPrint;
    std::string OnBeforePrint;
    std::string OnMouseEnter;
    std::string OnMouseLeave;
    std::string OnMouseDown;
    std::string OnMouseMove;
    std::string OnMouseUp;
    std::string OnPreviewClick;
    std::string OnPreviewDblClick;

    // Run state: for a view that the engine moved into a vertical band, the
    // band it stood on in the template.
    TfrxComponent* OriginalBand = nullptr;

private:
    TfrxDataSetBinding FDataSet;
    std::string FSavedTagStr;
    std::string FSavedHyperlinkValue;
};

class TfrxStretcheable : public TfrxView {
public:
    using TfrxView::TfrxView;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    // The height the content needs; the plain view keeps its own.
    virtual long double CalcHeight() { return Height(); }

    // Output part by part, when a band is split over pages or columns.
    // BeginParts starts again from the whole content; TakePart keeps what
    // fits the current Height and gives the height left unused below it
    // (the whole Height when nothing fits); HasMoreData says whether content
    // is left that heights alone do not show. A plain view takes its whole
    // height in one part and has nothing more.
    virtual void BeginParts() {}
    virtual long double TakePart() { return 0; }
    virtual bool HasMoreData() const { return false; }

    TfrxStretchMode StretchMode = smDontStretch;
};

// The look of a memo that a highlight replaced, put back after the output.
struct TfrxSavedAppearance {
    bool Applied = false;
    TfrxFillSlot Fill;
    TFont Font;
    bool ParentFont = true;
    TfrxFrame Frame;
    bool Visible = true;
};

class TfrxCustomMemoView : public TfrxStretcheable {
public:
    explicit TfrxCustomMemoView(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfInOutput, cfOwnNestedElements}; }

    // The height and width the text needs, in whole pixels, measured by the
    // installed text layout; without one they fail.
    long double CalcHeight() override;
    long double CalcWidth();

    // The lines joined, each followed by CR LF.
    std::u16string Text() const { return Memo.Text(); }
    void SetText(std::u16string_view text) { Memo.SetText(text); }
    // The text in the system code page.
    std::string AnsiText() const;
    void SetAnsiText(std::string_view text);

    // The first format and highlight, made on first use.
    TfrxFormat& DisplayFormat();
    TfrxHighlight& Highlight();

    // A memo bound to a dataset field shows that field instead of its text.
    bool IsDataField() const { return DataSet() && !DataField.empty(); }
    // Also saves the text (not of a data-field memo) as SavedText.
    void BeforeOutput() override;
    // What the memo shows for the current record: the data field, or the
    // text with its bracketed expressions evaluated and formatted; then the
    // highlight, the rule against repeated texts and the flow into FlowTo.
    void FetchData() override;
    // Also puts SavedText back, and the look a highlight replaced.
    void AfterOutput() override;

    // Part-by-part output, for a band split over pages or columns and for
    // FlowTo: BeginParts starts from the whole text; TakePart keeps the lines
    // that fit the memo's current size as its text, leaves the rest in
    // RemainingText, and gives the height left below the last line that fits
    // (the whole Height when not one line fits).
    void BeginParts() override;
    long double TakePart() override;

    // The printed text of one expression: the inner text of a bracketed
    // part, formatted by its inline format or else by `format`.
    std::u16string EvaluateAndFormat(std::u16string_view inner, const TfrxFormat& format);
    // A value as this memo prints it; no format means DisplayFormat.
    std::u16string FormatValue(const orv::Value& value, const TfrxFormat* format = nullptr);
    // Fills the placeholders that preparation leaves in a prepared memo:
    // "[TotalPages#]" gets the final page count and "[CopyName#]" the name of
    // that copy (letter case ignored in both). The export calls it for every
    // memo of the pages it writes, once the page count is known.
    void ReplacePlaceholders(int totalPages, int copy);

    const std::string& Style() const { return FStyle; }
    // Stores the name and, inside a report that has a style of that name,
    // takes over its font, fill and frame as the style says.
    void SetStyle(const std::string& value);
    void ApplyStyle(const TfrxStyleItem& style);

    TWideStrings Memo;
    TfrxFormatCollection Formats;
    TfrxHighlightCollection Highlights;
    bool AllowExpressions = true;
    bool AllowHTMLTags = false;
    bool AutoWidth = false;
    long double CharSpacing = 0;
    bool Clipped = true;
    std::string ExpressionDelimiters = "[,]";
    TComponentLink<TfrxCustomMemoView> FlowTo;
    long double GapX = 2;
    long double GapY = 1;
    TfrxHAlign HAlign = haLeft;
    bool HideZeros = false;
    long double LineSpacing = 2;
    long double ParagraphGap = 0;
    int Rotation = 0;
    bool RTLReading = false;
    bool SuppressRepeated = false;
    bool Underlines = false;
    bool UseDefaultCharset = false;
    bool WordBreak = false;
    bool WordWrap = true;
    bool Wysiwyg = true;
    TfrxVAlign VAlign = vaTop;
    bool FirstParaBreak = false;
    bool LastParaBreak = false;
    // The last value computed for the memo.
    orv::Value Value;
    // Run state: the template text while the memo is filled, and the text of
    // the previous output (SuppressRepeated).
    std::u16string SavedText;
    orv::Value PreviousText = orv::Value::Null();
    // The look before a highlight was applied.
    TfrxSavedAppearance SavedAppearance;
    // The text not yet output of a split or flowing memo.
    std::u16string RemainingText;

private:
    void FetchDataField();
    void ExpandExpressions();
    void ApplyHighlight();
    void RestoreAppearance();
    void SuppressRepeatedText();
    void FitWidthToText();
    void FlowIntoTarget();

    std::string FStyle;
};

class TfrxMemoView : public TfrxCustomMemoView {
public:
    using TfrxCustomMemoView::TfrxCustomMemoView;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

// A memo for system texts (page numbers, dates, aggregates).
class TfrxSysMemoView : public TfrxCustomMemoView {
public:
    using TfrxCustomMemoView::TfrxCustomMemoView;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxCustomLineView : public TfrxStretcheable {
public:
    explicit TfrxCustomLineView(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfInOutput}; }

    bool Diagonal = false;
    bool ArrowStart = false;
    bool ArrowEnd = false;
    bool ArrowSolid = false;
    int ArrowLength = 20;
    int ArrowWidth = 5;
};

class TfrxLineView : public TfrxCustomLineView {
public:
    using TfrxCustomLineView::TfrxCustomLineView;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
};

class TfrxShapeView : public TfrxView {
public:
    using TfrxView::TfrxView;
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfInOutput}; }

    TfrxShapeKind Shape = skRectangle;
    int Curve = 0;
};

class TfrxPictureView : public TfrxView {
public:
    explicit TfrxPictureView(TComponent* AOwner) : TfrxView(AOwner) {}
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfInOutput}; }

    TPicture Picture;
    bool AutoSize = false;
    bool Center = false;
    std::string FileLink;
    int ImageIndex = 0;
    bool KeepAspectRatio = true;
    bool Stretched = true;
    bool HightQuality = false;
    bool Transparent = false;
    TColor TransparentColor = 16777215;
    // Whether the picture travels with the template, and whether ImageIndex does.
    bool IsPictureStored = true;
    bool IsImageIndexStored = false;
};

// A frame on a band that prints another report page in its place.
class TfrxSubreport : public TfrxView {
public:
    explicit TfrxSubreport(TComponent* AOwner);
    const TClassInfo& ClassInfo() const override { return StaticClass(); }
    static const TClassInfo& StaticClass();
    TfrxComponentFlags ComponentFlags() const override { return {cfPlainView}; }

    TfrxReportPage* SubreportPage() const;
    void SetSubreportPage(TfrxReportPage* page);

    bool PrintOnParent = false;

private:
    TComponentLink<TfrxReportPage> FPage;
};

const TEnumInfo& AlignEnum();

} // namespace orv
