// Finding aggregate calls before a run: the footers, group footers, page
// footer, column footer and summary of a page are searched for calls in the
// bracketed expressions of their memos, and each call becomes an item.
#include "engine/Aggregates.h"

#include "model/Bands.h"
#include "model/Brackets.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "platform/NumberFormat.h"
#include "platform/Text.h"

#include <set>

namespace orv {

namespace {

// Characters passed over between words, and those that end a word; bytes
// above 127 belong to words.
constexpr std::string_view kSkipped = " !#$%&*+,-./0123456789=[]^|";
constexpr std::string_view kWordEnds = " !#$%&(*+,-./=[]^|";

bool IsControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}
bool Skipped(char c)
{
    return IsControl(c) || kSkipped.find(c) != std::string_view::npos;
}
bool EndsWord(char c)
{
    return IsControl(c) || kWordEnds.find(c) != std::string_view::npos;
}

// Where the quoted text that starts at `pos` ends (one past its closing
// quote, or the text's end).
std::size_t AfterQuote(std::string_view text, std::size_t pos)
{
    const std::size_t close = text.find(text[pos], pos + 1);
    return close == std::string_view::npos ? text.size() : close + 1;
}

// A delimited part: where its inside ends and where the walk goes on.
struct Delimited {
    std::size_t InnerEnd; // the closing delimiter, or the text's end
    std::size_t End;      // one past the closing delimiter, or the text's end
};

// The part whose opening delimiter is at `pos`, nested pairs and quotes
// respected; without a close it runs to the text's end.
Delimited Matching(std::string_view text, std::size_t pos, char open, char close)
{
    int depth = 0;
    for (std::size_t i = pos; i < text.size();) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            i = AfterQuote(text, i);
            continue;
        }
        if (c == open)
            ++depth;
        else if (c == close && --depth == 0)
            return {i, i + 1};
        ++i;
    }
    return {text.size(), text.size()};
}

// Arguments split at the commas outside quotes and parentheses, trimmed.
std::vector<std::string> SplitArguments(std::string_view args)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < args.size();) {
        const char c = args[i];
        if (c == '"' || c == '\'') {
            i = AfterQuote(args, i);
            continue;
        }
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0) {
            out.push_back(Trim(args.substr(start, i - start)));
            start = i + 1;
        }
        ++i;
    }
    out.push_back(Trim(args.substr(start)));
    return out;
}

class CallFinder {
public:
    explicit CallFinder(const TfrxReport& report) : FReport(report) {}

    void Scan(std::string_view text)
    {
        if (NamedThing(Trim(text)))
            return;
        for (std::size_t i = 0; i < text.size();)
            i = Step(text, i);
    }

    std::vector<TfrxAggregateCall> Calls;

private:
    // The text names a report variable (its value is searched instead) or a
    // dataset field (nothing to search).
    bool NamedThing(const std::string& name)
    {
        const long index = FReport.Variables.IndexOf(name);
        if (index >= 0) {
            // Each variable once: variables that name each other end here.
            if (FVisited.insert(UpperCase(name)).second)
                Scan(VarToStr(FReport.Variables[static_cast<std::size_t>(index)].Value));
            return true;
        }
        const TfrxReport::TfrxDataSetAndField ref = FReport.GetDataSetAndField(name);
        return ref.DataSet && !ref.Field.empty();
    }

    // Handles what starts at `i`; gives where the walk goes on.
    std::size_t Step(std::string_view text, std::size_t i)
    {
        const char c = text[i];
        if (Skipped(c))
            return i + 1;
        if (c == '"' || c == '\'')
            return AfterQuote(text, i);
        if (c == '(' || c == '<') {
            const Delimited part = Matching(text, i, c, c == '(' ? ')' : '>');
            Scan(text.substr(i + 1, part.InnerEnd - i - 1));
            return part.End;
        }
        std::size_t end = i;
        while (end < text.size() && !EndsWord(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        if (end < text.size() && text[end] == '(' && AggregateKindOf(word)) {
            const Delimited args = Matching(text, end, '(', ')');
            Calls.push_back({std::string(word), SplitArguments(text.substr(end + 1, args.InnerEnd - end - 1)),
                             Trim(text.substr(i, args.End - i))});
            return args.End;
        }
        NamedThing(std::string(word));
        return end;
    }

    const TfrxReport& FReport;
    std::set<std::string> FVisited;
};

int FlagsOf(const std::string& text)
{
    std::int32_t flags = 0;
    return !text.empty() && TryStrToInt(text, flags) ? flags : 0;
}

std::string ArgumentAt(const std::vector<std::string>& args, std::size_t i)
{
    return i < args.size() ? args[i] : std::string();
}

} // namespace

std::vector<TfrxAggregateCall> FindAggregateCalls(std::string_view text, const TfrxReport& report)
{
    CallFinder finder(report);
    finder.Scan(text);
    return std::move(finder.Calls);
}

// Walks the bands of a page that print totals and adds an item for every
// aggregate call of their memos.
class TfrxAggregateCollector {
public:
    explicit TfrxAggregateCollector(TfrxAggregateList& list) : FList(list), FReport(list.FReport) {}

    void Collect(TfrxReportPage& page)
    {
        for (TfrxDataBand* band : page.TopDataBands)
            ScanDataBand(*band);
        for (TfrxDataBand* band : page.TopVerticalBands)
            ScanDataBand(*band);
        if (page.TopDataBands.empty())
            return;
        TfrxBand& owner = *page.TopDataBands.front();
        for (TfrxComponent* c : page.Objects())
            if (dynamic_cast<TfrxPageFooter*>(c) || dynamic_cast<TfrxColumnFooter*>(c) ||
                dynamic_cast<TfrxReportSummary*>(c))
                ScanChain(static_cast<TfrxBand*>(c), owner);
    }

private:
    void ScanDataBand(TfrxBand& band)
    {
        ScanChain(band.FooterBand, band);
        if (band.FirstGroup)
            for (TfrxBand* group : band.FirstGroup->LinkedBands)
                ScanChain(group->FooterBand, band);
        if (band.Vertical)
            ScanMemos(band, band);
        for (TfrxBand* nested : band.LinkedBands)
            ScanDataBand(*nested);
    }

    // The band and its child bands.
    void ScanChain(TfrxBand* band, TfrxBand& owner)
    {
        std::set<TfrxBand*> seen;
        for (; band && seen.insert(band).second; band = band->Child.Get())
            ScanMemos(*band, owner);
    }

    void ScanMemos(TfrxBand& band, TfrxBand& owner)
    {
        for (TfrxComponent* c : band.Objects())
            if (auto* memo = dynamic_cast<TfrxCustomMemoView*>(c); memo && memo->AllowExpressions)
                ScanMemo(*memo, owner);
    }

    void ScanMemo(TfrxCustomMemoView& memo, TfrxBand& owner)
    {
        const std::size_t comma = memo.ExpressionDelimiters.find(',');
        const std::string open = memo.ExpressionDelimiters.substr(0, comma);
        const std::string close =
            comma == std::string::npos ? std::string() : memo.ExpressionDelimiters.substr(comma + 1);
        const std::string text = Utf16ToCp1252(memo.Text());
        for (std::size_t pos = text.find(open); !open.empty() && pos != std::string::npos; pos = text.find(open, pos)) {
            const auto part = BracketedPartAt<char>(text, pos, open, close);
            if (!part)
                break;
            const std::string_view inner =
                std::string_view(text).substr(part->InnerStart, part->InnerEnd - part->InnerStart);
            for (const TfrxAggregateCall& call : FindAggregateCalls(inner, FReport))
                Add(call, memo, owner);
            pos = part->End;
        }
    }

    void Add(const TfrxAggregateCall& call, TfrxCustomMemoView& memo, TfrxBand& owner)
    {
        auto item = std::make_unique<TfrxAggregateItem>();
        item->AggKind = AggregateKindOf(call.Name).value_or(akCount);
        // COUNT has no expression: its first argument is the band.
        const std::size_t band = item->AggKind == akCount ? 0 : 1;
        if (band == 1)
            item->ExpressionText = ArgumentAt(call.Args, 0);
        const std::string bandName = ArgumentAt(call.Args, band);
        auto* over = bandName.empty() ? nullptr : dynamic_cast<TfrxBand*>(FReport.FindObject(bandName));
        item->OverBand = over ? over : &owner;
        const int flags = FlagsOf(ArgumentAt(call.Args, band + 1));
        item->CountInvisible = (flags & 1) != 0;
        item->RunningTotal = (flags & 2) != 0;
        item->PrintBand = AggregatePrintBand(memo);
        item->InPageFooter = dynamic_cast<TfrxPageFooter*>(item->PrintBand) != nullptr;
        item->MemoName = memo.Name();
        item->CallText = call.Text;
        FList.FItems.push_back(std::move(item));
    }

    TfrxAggregateList& FList;
    TfrxReport& FReport;
};

void TfrxAggregateList::CollectFromPage(TfrxReportPage& page)
{
    TfrxAggregateCollector(*this).Collect(page);
}

} // namespace orv
