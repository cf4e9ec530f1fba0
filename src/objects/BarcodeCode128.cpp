// Code 128 and EAN-128: control tokens, code sets A, B and C chosen by the
// text or automatically, the check symbol, and the symbol widths.
#include "objects/BarcodeSymbols.h"

#include "objects/BarcodeMessages.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <array>

namespace orv {

namespace {

enum TItemKind { ikChar, ikSetA, ikSetB, ikSetC, ikShift, ikFnc1, ikFnc2, ikFnc3, ikFnc4 };

// A character of the text or one of its control tokens.
struct TItem {
    TItemKind Kind = ikChar;
    char C = 0;
};

struct TToken {
    std::string_view Text;
    TItemKind Kind;
};
// Tokens tries these in order and takes the first match, while TokensText writes back the first
// entry of a kind, so "&FNC1;" comes out as "&1;".
constexpr std::array<TToken, 9> kTokens = {{{"&A;", ikSetA},
                                            {"&B;", ikSetB},
                                            {"&C;", ikSetC},
                                            {"&S;", ikShift},
                                            {"&1;", ikFnc1},
                                            {"&2;", ikFnc2},
                                            {"&3;", ikFnc3},
                                            {"&4;", ikFnc4},
                                            {"&FNC1;", ikFnc1}}};

// Symbol widths by value (bar, space, ... six modules each), the stop last.
constexpr std::array<const char*, 107> kSymbols = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211", "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111", "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112", "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};
// Index of the last kSymbols entry, which PatternOf appends after the check symbol; Write never
// produces it, since its values stay below 106.
constexpr int kStop = 106;

// Symbol values with a meaning of their own.
constexpr int kFnc3 = 96, kFnc2 = 97, kShift = 98, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc1 = 102;
constexpr int kFnc4InB = 100, kFnc4InA = 101;
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
constexpr int kCheckModulus = 103;

// A digit run becomes set C from this length, when this many characters are left.
constexpr std::size_t kMinDigitRun = 4;
constexpr std::size_t kMinLeftForDigitRun = 5;

// A character that starts no token is kept as ikChar, so an "&" that opens no token stays a
// character; substr shortens the compared piece near the end of the text.
std::vector<TItem> Tokens(std::string_view text)
{
    std::vector<TItem> items;
    for (std::size_t i = 0; i < text.size();) {
        bool matched = false;
        for (const TToken& t : kTokens)
            if (SameText(text.substr(i, t.Text.size()), t.Text)) {
                items.push_back({t.Kind, 0});
                i += t.Text.size();
                matched = true;
                break;
            }
        if (!matched)
            items.push_back({ikChar, text[i++]});
    }
    return items;
}

// The reverse of Tokens for characters; each token kind is written as its first spelling in
// kTokens.
std::string TokensText(const std::vector<TItem>& items)
{
    std::string text;
    for (const TItem& item : items)
        if (item.Kind == ikChar)
            text += item.C;
        else
            for (const TToken& t : kTokens)
                if (t.Kind == item.Kind) {
                    text += t.Text;
                    break;
                }
    return text;
}

bool IsSet(TItemKind kind)
{
    return kind == ikSetA || kind == ikSetB || kind == ikSetC;
}

bool IsDigit(const TItem& item)
{
    return item.Kind == ikChar && item.C >= '0' && item.C <= '9';
}

// The value of a character in set A or B, or -1.
int CharValue(TItemKind set, char c)
{
    // Set A maps bytes 0-31 to 64-95 and 32-95 to 0-63; set B maps 32-127 to 0-95. The unsigned
    // cast sends bytes above 127 to -1 in both: 'a' (97) is -1 in A and 65 in B.
    const auto u = static_cast<unsigned char>(c);
    if (set == ikSetA)
        return u < 32 ? u + 64 : u < 96 ? u - 32 : -1;
    return u >= 32 && u < 128 ? u - 32 : -1;
}

// Turns items that begin with a set token into symbol values: start, data, then the check value,
// without the stop. It holds a reference to the items, which must outlive it, and tracks the
// current set as it walks them.
class TSymbolWriter {
public:
    explicit TSymbolWriter(const std::vector<TItem>& items) : FItems(items) {}

    std::vector<int> Write()
    {
        if (FItems.empty() || !IsSet(FItems[0].Kind))
            RefuseBarcode();
        FSet = FItems[0].Kind;
        FValues.push_back(FSet == ikSetA ? kStartA : FSet == ikSetB ? kStartB : kStartC);
        // Shift and DigitPair consume the following item by advancing FAt themselves.
        for (FAt = 1; FAt < FItems.size(); ++FAt)
            WriteItem(FItems[FAt]);
        // Weighted sum mod 103, where the start counts once and each later value is multiplied by
        // its position; start B (104) then 'A' (33) gives (104 + 33) % 103 = 34.
        int sum = FValues[0];
        for (std::size_t p = 1; p < FValues.size(); ++p)
            sum = (sum + static_cast<int>(p) * FValues[p]) % kCheckModulus;
        FValues.push_back(sum);
        return FValues;
    }

private:
    void WriteItem(const TItem& item)
    {
        // FNC1 is written in every set; FNC2, FNC3 and FNC4 are refused in set C, where characters
        // are taken in pairs.
        switch (item.Kind) {
        case ikSetA:
            SwitchTo(ikSetA, kCodeA);
            break;
        case ikSetB:
            SwitchTo(ikSetB, kCodeB);
            break;
        case ikSetC:
            SwitchTo(ikSetC, kCodeC);
            break;
        case ikShift:
            Shift();
            break;
        case ikFnc1:
            FValues.push_back(kFnc1);
            break;
        case ikFnc2:
            Push(FSet != ikSetC, kFnc2);
            break;
        case ikFnc3:
            Push(FSet != ikSetC, kFnc3);
            break;
        case ikFnc4:
            Push(FSet != ikSetC, FSet == ikSetA ? kFnc4InA : kFnc4InB);
            break;
        case ikChar:
            FSet == ikSetC ? DigitPair() : Push(true, CharValue(FSet, item.C));
            break;
        }
    }

    // The code of a set is another symbol inside that set itself (FNC4, or
    // the digits 99), so a token for the current set writes nothing.
    void SwitchTo(TItemKind set, int code)
    {
        if (set != FSet)
            FValues.push_back(code);
        FSet = set;
    }

    // Writes the shift and the next character's value in the other of A and B without changing
    // FSet, so later items stay in the current set; in set B, "&S;" and a tab (9) give 98, then
    // 73.
    void Shift()
    {
        if (FSet == ikSetC || FAt + 1 >= FItems.size() || FItems[FAt + 1].Kind != ikChar)
            RefuseBarcode();
        FValues.push_back(kShift);
        Push(true, CharValue(FSet == ikSetA ? ikSetB : ikSetA, FItems[++FAt].C));
    }

    // A lone digit would be read as a pair with a leading zero: refused.
    void DigitPair()
    {
        if (!IsDigit(FItems[FAt]) || FAt + 1 >= FItems.size() || !IsDigit(FItems[FAt + 1]))
            RefuseBarcode();
        // "4" and "2" give the value 42, and the ++FAt below consumes the second digit.
        FValues.push_back((FItems[FAt].C - '0') * 10 + (FItems[FAt + 1].C - '0'));
        ++FAt;
    }

    // held is false for a token the current set lacks, and value is -1 for a character outside it;
    // either refuses the barcode.
    void Push(bool held, int value)
    {
        if (!held || value < 0)
            RefuseBarcode();
        FValues.push_back(value);
    }

    const std::vector<TItem>& FItems;
    std::vector<int> FValues;
    // Index of the item being written, shared by the loop in Write and the helpers that consume a
    // second item.
    std::size_t FAt = 0;
    TItemKind FSet = ikSetB;
};

enum TCharClass { ccBoth, ccA, ccB };

// Bytes 32-95 and tokens fit both sets, 0-31 only A and 96-127 only B; any other byte refuses the
// barcode.
TCharClass ClassOf(const TItem& item)
{
    if (item.Kind != ikChar)
        return ccBoth; // FNC tokens exist in both sets
    const bool inA = CharValue(ikSetA, item.C) >= 0;
    const bool inB = CharValue(ikSetB, item.C) >= 0;
    if (!inA && !inB)
        RefuseBarcode();
    return inA && inB ? ccBoth : inA ? ccA : ccB;
}

// The length of the digit run that becomes set C at pos, or 0.
std::size_t DigitRunAt(const std::vector<TItem>& items, std::size_t pos)
{
    // pos is always below items.size() here, so the subtraction cannot wrap; "1234" alone yields
    // 0, while "12345" at 0 yields 5.
    if (items.size() - pos < kMinLeftForDigitRun)
        return 0;
    std::size_t end = pos;
    while (end < items.size() && IsDigit(items[end]))
        ++end;
    return end - pos >= kMinDigitRun ? end - pos : 0;
}

// Greedy split: even-length digit runs go to set C, and other stretches go to A or B until a
// character needs the other one. "AB123456" gives "&B;AB&C;123456", and "12345" gives
// "&C;1234&B;5".
std::vector<TItem> SplitIntoCodeSets(const std::vector<TItem>& items)
{
    std::vector<TItem> out;
    TItemKind current = ikChar; // no set yet
    for (std::size_t pos = 0; pos < items.size();) {
        // Cut to an even length because set C holds only digit pairs; the odd digit left over
        // joins the following A/B run.
        if (const std::size_t run = DigitRunAt(items, pos) / 2 * 2; run > 0) {
            if (current != ikSetC)
                out.push_back({ikSetC, 0});
            current = ikSetC;
            out.insert(out.end(), items.begin() + static_cast<long>(pos), items.begin() + static_cast<long>(pos + run));
            pos += run;
            continue;
        }
        const std::size_t start = pos;
        TCharClass runClass = ccBoth;
        for (; pos < items.size(); ++pos) {
            if (pos > start && DigitRunAt(items, pos) > 0)
                break;
            const TCharClass c = ClassOf(items[pos]);
            // The first character that belongs to one set fixes the run's class; tokens and
            // characters that fit both sets never end a run.
            if (runClass != ccBoth && c != ccBoth && c != runClass)
                break;
            if (runClass == ccBoth)
                runClass = c;
        }
        const TItemKind set = runClass == ccA ? ikSetA : ikSetB;
        const bool lone = pos - start == 1;
        // A single item that needs the other of A and B gets a shift and leaves current unchanged,
        // so 'a', tab, 'b' gives &B;, 'a', &S;, tab, 'b'. At the start or after set C, a set token
        // is written instead.
        if (set != current && lone && (current == ikSetA || current == ikSetB)) {
            out.push_back({ikShift, 0});
        } else if (set != current) {
            out.push_back({set, 0});
            current = set;
        }
        out.insert(out.end(), items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(pos));
    }
    return out;
}

// Drops set and shift tokens so that SplitIntoCodeSets chooses the sets itself; FNC tokens stay.
std::vector<TItem> WithoutSetTokens(std::string_view text)
{
    std::vector<TItem> items;
    for (const TItem& item : Tokens(text))
        if (!IsSet(item.Kind) && item.Kind != ikShift)
            items.push_back(item);
    return items;
}

// The modulo 10 check digit of the data characters, all of them digits.
char DataCheckDigit(const std::vector<TItem>& items)
{
    std::string digits;
    // Tokens such as FNC1 are skipped, and any other character that is not a digit throws.
    for (const TItem& item : items)
        if (item.Kind == ikChar) {
            if (!IsDigit(item))
                throw Exception(barcodemsg::MustBeNumeric);
            digits += item.C;
        }
    return Modulo10CheckDigit(digits);
}

// Concatenates the width strings of each value, then the stop; the shown text keeps only
// characters and drops tokens.
TBarcodePattern PatternOf(const std::vector<TItem>& items)
{
    std::string widths;
    const std::vector<int> symbols = TSymbolWriter(items).Write();
    for (int v : symbols)
        widths += kSymbols[v];
    widths += kSymbols[kStop];
    std::string shown;
    for (const TItem& item : items)
        if (item.Kind == ikChar)
            shown += item.C;
    return {WidthsToElements(widths), shown};
}

// EAN-128 marks its data with FNC1 right after the start.
void InsertFnc1(std::vector<TItem>& items)
{
    // Index 1 lies right after the leading set token.
    items.insert(items.begin() + (items.empty() ? 0 : 1), TItem{ikFnc1, 0});
}

// Prepends the fixed set token but keeps the text's own tokens, so the text may still switch sets.
// For EAN, the check digit is appended after FNC1 and covers only the text's characters.
TBarcodePattern FixedSet(const TBarcodeSource& source, TItemKind set, bool ean)
{
    std::vector<TItem> items = Tokens(source.Text);
    items.insert(items.begin(), TItem{set, 0});
    if (ean) {
        InsertFnc1(items);
        if (source.Modulo10)
            items.push_back({ikChar, DataCheckDigit(items)});
    }
    return PatternOf(items);
}

TBarcodePattern AutomaticSets(const TBarcodeSource& source, bool ean)
{
    std::vector<TItem> data = WithoutSetTokens(source.Text);
    // The check digit joins the data before the split, so that it never
    // stands alone in set C.
    if (ean && source.Modulo10)
        data.push_back({ikChar, DataCheckDigit(data)});
    std::vector<TItem> items = SplitIntoCodeSets(data);
    if (ean && !items.empty())
        InsertFnc1(items);
    return PatternOf(items);
}

} // namespace

// "&B;A&1;B" gives "AB".
std::string Code128Data(std::string_view text)
{
    std::string data;
    for (const TItem& item : Tokens(text))
        if (item.Kind == ikChar)
            data += item.C;
    return data;
}

std::string Code128CodeSets(std::string_view text)
{
    return TokensText(SplitIntoCodeSets(WithoutSetTokens(text)));
}

// Uses no automatic sets, so the text must begin with a set token; the list ends with the check
// value and leaves out the stop.
std::vector<int> Code128Symbols(std::string_view text)
{
    const std::vector<TItem> items = Tokens(text);
    return TSymbolWriter(items).Write();
}

TBarcodePattern BuildCode128(const TBarcodeSource& source)
{
    return AutomaticSets(source, false);
}

TBarcodePattern BuildCode128A(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetA, false);
}

TBarcodePattern BuildCode128B(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetB, false);
}

TBarcodePattern BuildCode128C(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetC, false);
}

TBarcodePattern BuildEan128(const TBarcodeSource& source)
{
    return AutomaticSets(source, true);
}

TBarcodePattern BuildEan128A(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetA, true);
}

TBarcodePattern BuildEan128B(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetB, true);
}

TBarcodePattern BuildEan128C(const TBarcodeSource& source)
{
    return FixedSet(source, ikSetC, true);
}

} // namespace orv
