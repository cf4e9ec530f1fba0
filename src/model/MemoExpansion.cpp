// What views show for the current record: the bracketed expressions of tag
// strings, hyperlinks and memo texts evaluated and formatted, data-field
// memos, highlights, and memos that print a repeated text only once.
#include "model/Views.h"

#include "model/Brackets.h"
#include "model/Placeholders.h"
#include "model/DisplayFormat.h"
#include "model/Report.h"
#include "model/ReportScript.h"
#include "platform/Text.h"

#include <algorithm>
#include <exception>
#include <string>

namespace orv {

namespace {

// Expressions that are not evaluated while preparing: the placeholder stays
// in the page and the export puts the final value in its place.
struct LatePlaceholder {
    const char* expression;
    const char* placeholder;
};

constexpr LatePlaceholder kLatePlaceholders[] = {
    {"TOTALPAGES#", "[TotalPages#]"},
    {"COPYNAME#", "[CopyName#]"},
};

// The placeholders as the export finds them, letter case ignored.
constexpr std::u16string_view kTotalPagesPlaceholder = u"[TOTALPAGES#]";
constexpr std::u16string_view kCopyNamePlaceholder = u"[COPYNAME#]";

constexpr const char* kPascalScript = "PascalScript";

char16_t AsciiUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Each occurrence of `upper` (matched without regard to case) replaced by
// `by`; the search goes on after each replacement. True when one was made.
bool ReplaceEvery(std::u16string& text, std::u16string_view upper, std::u16string_view by)
{
    bool replaced = false;
    for (std::size_t pos = 0; pos + upper.size() <= text.size();) {
        const bool match = std::equal(upper.begin(), upper.end(), text.begin() + static_cast<std::ptrdiff_t>(pos),
                                      [](char16_t u, char16_t c) { return u == AsciiUpper(c); });
        if (!match) {
            ++pos;
            continue;
        }
        text.replace(pos, upper.size(), by);
        pos += by.size();
        replaced = true;
    }
    return replaced;
}

// Each bracketed part of an 8-bit text replaced by its value as text.
std::string ExpandBrackets(std::string text, TfrxReport& report)
{
    constexpr std::string_view open = "[", close = "]";
    for (std::size_t pos = text.find(open); pos != std::string::npos; pos = text.find(open, pos)) {
        const auto part = BracketedPartAt<char>(text, pos, open, close);
        if (!part)
            break;
        const std::string inner = text.substr(part->InnerStart, part->InnerEnd - part->InnerStart);
        const std::string value = VarToStr(report.Calc(inner));
        text.replace(pos, part->End - pos, value);
        pos += value.size();
    }
    return text;
}

// A text as a string literal of the script language.
std::string ScriptLiteral(const std::string& text, std::string_view language)
{
    const bool pascal = SameText(language, kPascalScript);
    const char quote = pascal ? '\'' : '"';
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote)
            out += pascal ? '\'' : '\\';
        out += c;
    }
    return out + quote;
}

// A condition holds when its value equals True; a value that does not
// compare with a Boolean does not hold.
bool Holds(const Value& value)
{
    try {
        return VarSame(value, Value(true));
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void TfrxView::FetchData()
{
    TfrxReport* report = OwnerReport();
    if (!report)
        return;
    report->CurrentObjectName = Name();
    if (TagStr.find('[') != std::string::npos)
        TagStr = ExpandBrackets(TagStr, *report);
    if (Hyperlink.Value.find('[') != std::string::npos)
        Hyperlink.Value = ExpandBrackets(Hyperlink.Value, *report);
    if (!Hyperlink.Expression.empty()) {
        const Value v = report->Calc(Hyperlink.Expression);
        Hyperlink.Value = IsTextKind(v.Kind()) ? ScriptLiteral(VarToStr(v), report->ScriptLanguage) : VarToStr(v);
    }
}

void TfrxCustomMemoView::FetchData()
{
    TfrxView::FetchData();
    if (Formats.Count() == 0)
        Formats.Add();
    TfrxReport* report = OwnerReport();
    if (IsDataField())
        FetchDataField();
    else if (AllowExpressions && report)
        ExpandExpressions();
    if (!report)
        return;
    report->Script().ValueVariable().value = Value;
    ApplyHighlight();
    SuppressRepeatedText();
    if (AutoWidth && !DesignMode)
        FitWidthToText();
    if (FlowTo.Get())
        FlowIntoTarget();
}

void TfrxCustomMemoView::FetchDataField()
{
    TfrxDataSet& ds = *DataSet();
    if (ds.IsBlobField(DataField)) {
        ds.CopyBlobTo(DataField, Memo);
    } else {
        Value = ds.Value(DataField);
        SetText(DisplayFormat().Kind != fkText ? FormatValue(Value) : ds.DisplayText(DataField));
    }
    if (HideZeros && IsHiddenZero(Value))
        SetText(u"");
}

void TfrxCustomMemoView::ExpandExpressions()
{
    const std::size_t comma = ExpressionDelimiters.find(',');
    const std::u16string open = Cp1252ToUtf16(ExpressionDelimiters.substr(0, comma));
    const std::u16string close =
        comma == std::string::npos ? std::u16string() : Cp1252ToUtf16(ExpressionDelimiters.substr(comma + 1));
    // Without both delimiters nothing can be an expression.
    if (open.empty() || close.empty())
        return;
    std::u16string text = Text();
    std::size_t pos = text.find(open);
    if (pos == std::u16string::npos)
        return;
    // The first expression takes the first format, the second the second,
    // and every further one the last.
    std::size_t formatIndex = 0;
    for (; pos != std::u16string::npos; pos = text.find(open, pos)) {
        const auto part = BracketedPartAt<char16_t>(text, pos, open, close);
        if (!part)
            break;
        const std::u16string inner = text.substr(part->InnerStart, part->InnerEnd - part->InnerStart);
        const std::u16string result = EvaluateAndFormat(inner, Formats[formatIndex]);
        text.replace(pos, part->End - pos, result);
        pos += result.size();
        if (formatIndex + 1 < Formats.Count())
            ++formatIndex;
    }
    SetText(text);
}

std::u16string TfrxCustomMemoView::EvaluateAndFormat(std::u16string_view inner, const TfrxFormat& format)
{
    std::u16string_view expression = inner;
    TfrxFormat written;
    const TfrxFormat& used = SplitInlineFormat(inner, expression, written) ? written : format;
    const std::string text = Utf16ToCp1252(expression);
    const LatePlaceholder* late = nullptr;
    for (const LatePlaceholder& p : kLatePlaceholders)
        if (SameText(text, p.expression))
            late = &p;
    if (late)
        Value = orv::Value(late->placeholder);
    else if (TfrxReport* report = OwnerReport())
        Value = report->Calc(text);
    if (HideZeros && IsHiddenZero(Value))
        return {};
    return FormatValue(Value, &used);
}

std::u16string TfrxCustomMemoView::FormatValue(const orv::Value& value, const TfrxFormat* format)
{
    return FormatDisplayValue(value, format ? *format : DisplayFormat());
}

void TfrxCustomMemoView::ReplacePlaceholders(int totalPages, int copy)
{
    if (!AllowExpressions)
        return;
    std::u16string text = Text();
    const std::string copyVariable = "CopyName" + std::to_string(copy);
    const TfrxVariables& globals = frxGlobalVariables();
    const std::u16string copyName =
        globals.IndexOf(copyVariable) >= 0 ? VarToWideStr(globals.Get(copyVariable)) : std::u16string();
    const bool total = ReplaceEvery(text, kTotalPagesPlaceholder, Cp1252ToUtf16(std::to_string(totalPages)));
    const bool name = ReplaceEvery(text, kCopyNamePlaceholder, copyName);
    if (total || name)
        SetText(text);
}

void ReplacePlaceholders(TfrxComponent& page, int totalPages, int copy)
{
    for (TfrxComponent* c : page.AllObjects())
        if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(c))
            memo->ReplacePlaceholders(totalPages, copy);
}

void TfrxCustomMemoView::ApplyHighlight()
{
    TfrxReport& report = *OwnerReport();
    for (std::size_t i = 0; i < Highlights.Count(); ++i) {
        const TfrxHighlight& h = Highlights[i];
        if (h.Condition.empty() || !Holds(report.Calc(h.Condition)))
            continue;
        TfrxSavedAppearance& saved = SavedAppearance;
        // A memo filled again before its output keeps the look it had first.
        if (!saved.Applied) {
            saved.Fill.Assign(FillSlot);
            saved.Font.Assign(Font());
            saved.ParentFont = ParentFont();
            saved.Frame.Assign(Frame);
            saved.Visible = Visible;
            saved.Applied = true;
        }
        if (h.ApplyFont)
            SetFont(h.Font);
        if (h.ApplyFill)
            FillSlot.Assign(h.FillSlot);
        if (h.ApplyFrame)
            Frame.Assign(h.Frame);
        Visible = h.Visible;
        return;
    }
}

void TfrxCustomMemoView::SuppressRepeatedText()
{
    if (!SuppressRepeated)
        return;
    const orv::Value text(Text());
    if (VarSame(PreviousText, text))
        SetText(u"");
    else
        PreviousText = text;
}

// The right edge stays for a right-aligned memo and the centre for a
// centred one; the band then aligns its views again.
void TfrxCustomMemoView::FitWidthToText()
{
    const long double width = CalcWidth();
    if (HAlign == haRight)
        SetLeft(Left() + Width() - width);
    else if (HAlign == haCenter)
        SetLeft(Left() + (Width() - width) / 2);
    SetWidth(width);
    if (TfrxComponent* parent = Parent())
        parent->AlignChildren();
}

// This memo keeps what fits its size; the target prints the rest as it is.
void TfrxCustomMemoView::FlowIntoTarget()
{
    TfrxCustomMemoView& target = *FlowTo.Get();
    BeginParts();
    TakePart();
    target.SetText(RemainingText);
    target.AllowExpressions = false;
}

} // namespace orv
