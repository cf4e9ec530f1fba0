/*
 * Implements the query component over a result held in memory. SetSQL keeps one parameter per
 * distinct name. Open binds the parameters by marker position, fetches every row through the
 * connection's attachment, and builds one field per column; each field reads its cell from the
 * query's current row. Navigation only moves a row index and the Bof/Eof flags, and each field
 * accessor converts the stored cell (scaled integer, float, ticks or bytes) to the requested type.
 * The query must stay at one address while open, because each field holds a reference back to it.
 */
#include "platform/ZQuery.h"

#include "platform/DateTimeFormat.h"
#include "platform/DbMessages.h"
#include "platform/Exception.h"
#include "platform/FormatMessages.h"
#include "platform/MessageText.h"
#include "platform/NumberFormat.h"
#include "platform/SqlParams.h"
#include "platform/Text.h"
#include "platform/ZConnection.h"
#include "platform/detail/FbStatement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orv {
namespace {

using enum TFieldType;

// 86400 seconds times 10000 ticks per second.
constexpr std::int64_t kTicksPerDay = 864000000; // 1/10000 s
constexpr int kCurrencyDecimals = 4;
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

// Returned for every read while closed or empty; default-constructed, so Null is true.
const TZCell kNullCell;

// Multiplies n times, so any n of 0 or less gives 1.
std::int64_t Pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// value / divisor rounded to the nearest integer, halves to the even one.
std::int64_t DivRoundEven(std::int64_t value, std::int64_t divisor)
{
    // The divisor must be positive, as the powers of ten passed here are. Trace: 25/10 gives q 2,
    // r 5, twice 10 equals the divisor and q is even, so 2; 35/10 gives 4; -35/10 gives q -3, r
    // -5, q odd, so -4.
    std::int64_t q = value / divisor, r = value % divisor;
    const std::int64_t twice = 2 * (r < 0 ? -r : r);
    if (twice > divisor || (twice == divisor && q % 2 != 0))
        q += value < 0 ? -1 : 1;
    return q;
}

bool IsIntegerKind(TFieldType t)
{
    return t == ftSmallint || t == ftInteger || t == ftLargeint || t == ftBoolean;
}
bool IsTemporalKind(TFieldType t)
{
    return t == ftDate || t == ftTime || t == ftDateTime;
}
bool IsTextKind(TFieldType t)
{
    return t == ftString || t == ftMemo || t == ftBlob;
}

std::string TemporalToString(double value, TFieldType kind)
{
    if (kind == ftDate)
        return DateToStr(value);
    if (kind == ftTime)
        return TimeToStr(value);
    return DateTimeToStr(value);
}

std::int64_t FloatToInteger(double value, const std::string& text)
{
    // nearbyint rounds in the current rounding mode, which by default sends halves to the even
    // neighbour.
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, whose comparisons are all false, is rejected
    // too; 2^63 itself is excluded because it does not fit in int64, while -2^63 does.
    if (!(rounded >= -kInt64Bound && rounded < kInt64Bound))
        throw Exception(FormatMessage(fmtmsg::InvalidInteger, {text}));
    return static_cast<std::int64_t>(rounded);
}

} // namespace

// --- TZParam ---

void TZParam::SetAsInteger(std::int64_t value)
{
    // Each setter clears the other value, so a parameter carries only the value of its current
    // kind.
    FKind = Kind::Integer;
    FInteger = value;
    FText.clear();
}

void TZParam::SetAsString(std::string_view value)
{
    FKind = Kind::Text;
    FText = value;
    FInteger = 0;
}

void TZParam::Clear()
{
    FKind = Kind::Null;
    FInteger = 0;
    FText.clear();
}

// --- TZField ---

TZField::TZField(const TZQuery& query, std::size_t index, TFieldDef def)
    : FQuery(query), FIndex(index), FDef(std::move(def))
{
}

// Always reads the query's current row, so a field follows navigation without being rebuilt.
const TZCell& TZField::Cell() const
{
    return FQuery.CurrentCell(FIndex);
}

bool TZField::IsBlob() const
{
    return DataType() == ftMemo || DataType() == ftBlob;
}

bool TZField::IsNull() const
{
    return Cell().Null;
}

std::string TZField::AsString() const
{
    const TZCell& c = Cell();
    if (c.Null)
        return {};
    if (IsTextKind(DataType()))
        return c.Bytes;
    if (DataType() == ftBoolean)
        return c.Int ? "True" : "False";
    if (IsIntegerKind(DataType()))
        return std::to_string(c.Int);
    // Temporal kinds become text through the date and time formatters; the remaining kinds (BCD,
    // float, unknown) go through FloatToStr of AsExtended.
    if (IsTemporalKind(DataType()))
        return TemporalToString(AsDateTime(), DataType());
    return FloatToStr(AsExtended());
}

std::int64_t TZField::AsLargeInt() const
{
    const TZCell& c = Cell();
    if (c.Null)
        return 0;
    if (IsIntegerKind(DataType()))
        return c.Int;
    // Exact decimals round half to even: with Size 2, Int 250 (2.50) gives 2 and Int 350 gives 4.
    if (DataType() == ftBCD)
        return DivRoundEven(c.Int, Pow10(Size()));
    if (DataType() == ftFloat)
        return FloatToInteger(c.Float, AsString());
    // Text and unknown kinds are parsed as a 64-bit integer.
    return StrToInt64(AsString());
}

std::int32_t TZField::AsInteger() const
{
    const std::int64_t value = AsLargeInt();
    // The range is checked after the 64-bit conversion, so a BCD that rounds to 3000000000 fails
    // here, naming the field.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw Exception(dbmsg::IntegerOverflow + FieldName());
    return static_cast<std::int32_t>(value);
}

long double TZField::AsExtended() const
{
    const TZCell& c = Cell();
    if (c.Null)
        return 0;
    if (IsIntegerKind(DataType()))
        return static_cast<long double>(c.Int);
    // With Size 3, Int 12345 gives 12.345.
    if (DataType() == ftBCD)
        return static_cast<long double>(c.Int) / Pow10(Size());
    if (DataType() == ftFloat)
        return c.Float;
    if (IsTemporalKind(DataType()))
        return AsDateTime();
    // Text kinds are parsed as a floating-point number from their raw bytes.
    return StrToFloat(c.Bytes);
}

double TZField::AsFloat() const
{
    return static_cast<double>(AsExtended());
}

double TZField::AsDateTime() const
{
    const TZCell& c = Cell();
    if (c.Null)
        return 0;
    if (!IsTemporalKind(DataType()))
        throw Exception(dbmsg::NotADateTime + FieldName());
    // Converts ticks to days, dividing in long double before narrowing: 1296000000 ticks gives
    // 1.5, noon of day one.
    return static_cast<double>(static_cast<long double>(c.Int) / kTicksPerDay);
}

std::int64_t TZField::AsCurrency() const
{
    const TZCell& c = Cell();
    if (c.Null)
        return 0;
    // Rescales to four decimals. With Size 6, Int 1234550 (1.234550) is divided by 100, halves to
    // even, giving 12346. With Size 2, Int 123 (1.23) is multiplied by 100, giving 12300. An
    // integer 5 gives 50000.
    if (DataType() == ftBCD && Size() > kCurrencyDecimals)
        return DivRoundEven(c.Int, Pow10(Size() - kCurrencyDecimals));
    if (DataType() == ftBCD)
        return c.Int * Pow10(kCurrencyDecimals - Size());
    if (IsIntegerKind(DataType()))
        return c.Int * Pow10(kCurrencyDecimals);
    // Floats, dates and parsed text are scaled by 10000 and rounded; a result outside int64 throws
    // with the field's text.
    return FloatToInteger(AsFloat() * static_cast<double>(Pow10(kCurrencyDecimals)), AsString());
}

std::string TZField::AsBytes() const
{
    // Text kinds give their stored bytes unchanged; other kinds give their formatted text.
    return IsTextKind(DataType()) ? Cell().Bytes : AsString();
}

// --- TZQuery ---

TZQuery::TZQuery(TZConnection& connection) : FConnection(connection) {}

TZQuery::~TZQuery() = default;

void TZQuery::SetSQL(std::string_view text)
{
    // Closes before the text changes, so an open result never belongs to a different statement.
    Close();
    FSQL = text;
    std::vector<TZParam> params;
    // Rebuilds the parameters in order of first appearance, one per name ignoring case. A name
    // already present keeps its value and kind; names no longer used are dropped.
    for (const std::string& name : ParseNamedParams(FSQL).Positions) {
        auto same = [&](const TZParam& p) { return SameText(p.Name(), name); };
        if (std::any_of(params.begin(), params.end(), same))
            continue;
        auto old = std::find_if(FParams.begin(), FParams.end(), same);
        params.push_back(old != FParams.end() ? *old : TZParam(name));
    }
    FParams = std::move(params);
}

TZParam& TZQuery::ParamByName(std::string_view name)
{
    for (TZParam& p : FParams)
        if (SameText(p.Name(), name))
            return p;
    throw Exception(dbmsg::ParamNotFound + std::string(name));
}

namespace {

// The parameter at each marker of the parsed statement.
std::vector<const TZParam*> ParamsByPosition(TZQuery& query, const TParsedSql& parsed)
{
    std::vector<const TZParam*> byPosition;
    for (const std::string& name : parsed.Positions)
        byPosition.push_back(&query.ParamByName(name));
    return byPosition;
}

} // namespace

void TZQuery::Open()
{
    if (FActive)
        return;
    const TParsedSql parsed = ParseNamedParams(FSQL);
    // Attachment() connects the TZConnection if needed. Nothing in the query changes until
    // FetchAll returns, so a failure leaves it closed.
    detail::FbResult result = detail::FetchAll(FConnection.Attachment(), parsed.Sql, ParamsByPosition(*this, parsed));
    FDefs = std::move(result.Defs);
    FRows = std::move(result.Rows);
    FFields.clear();
    FFields.reserve(FDefs.size());
    // Each field gets its column index and a copy of its def; the fields are rebuilt on every
    // open.
    for (std::size_t i = 0; i < FDefs.size(); ++i)
        FFields.emplace_back(*this, i, FDefs[i]);
    FActive = true;
    // The first record becomes current; Bof is set, and Eof is set only when there are no rows.
    Navigate(0, true, FRows.empty());
    // AfterOpen runs once the query is active and positioned, so the handler can read fields.
    if (AfterOpen)
        AfterOpen(*this);
}

void TZQuery::Close()
{
    if (!FActive)
        return;
    // BeforeClose runs while the rows and fields are still present and readable.
    if (BeforeClose)
        BeforeClose(*this);
    FActive = false;
    FFields.clear();
    FRows.clear();
    // Restores the closed position: row 0 with both Bof and Eof set.
    Navigate(0, true, true);
}

void TZQuery::ExecSQL()
{
    // Refused while a result is open; ExecSQL leaves FActive and the rows untouched.
    if (FActive)
        throw Exception(dbmsg::QueryOpen);
    const TParsedSql parsed = ParseNamedParams(FSQL);
    detail::Execute(FConnection.Attachment(), parsed.Sql, ParamsByPosition(*this, parsed));
}

void TZQuery::CheckActive() const
{
    if (!FActive)
        throw Exception(dbmsg::QueryNotOpen);
}

void TZQuery::Navigate(std::size_t row, bool bof, bool eof)
{
    FRow = row;
    FBof = bof;
    FEof = eof;
}

void TZQuery::First()
{
    CheckActive();
    Navigate(0, true, FRows.empty());
}

void TZQuery::Last()
{
    CheckActive();
    // On 3 rows this gives row 2 with Eof already set, so a following Next does nothing; with no
    // rows it gives row 0 with both flags set.
    Navigate(FRows.empty() ? 0 : FRows.size() - 1, FRows.empty(), true);
}

// A step is taken only when the query is not already at that end; stepping
// past the last record sets Eof and stays on it, Prior mirrors that with Bof.
void TZQuery::Next()
{
    CheckActive();
    if (FEof)
        return;
    // Trace on 3 rows from First: Next moves to row 1, then to row 2, then stays on row 2 with Eof
    // set.
    if (FRow + 1 < FRows.size())
        Navigate(FRow + 1, false, false);
    else
        Navigate(FRow, false, true);
}

void TZQuery::Prior()
{
    CheckActive();
    if (FBof)
        return;
    if (FRow > 0)
        Navigate(FRow - 1, false, false);
    else
        Navigate(FRow, true, false);
}

int TZQuery::RecNo() const
{
    // Row index plus one; 0 when closed or empty.
    return FActive && !FRows.empty() ? static_cast<int>(FRow) + 1 : 0;
}

TBookmark TZQuery::GetBookmark() const
{
    CheckActive();
    return TBookmark{FRow};
}

bool TZQuery::BookmarkValid(const TBookmark& bookmark) const
{
    // Only the range is checked, so a bookmark taken in an earlier open still counts as valid if
    // the new result has enough rows.
    return FActive && bookmark.Row < FRows.size();
}

void TZQuery::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    if (!BookmarkValid(bookmark))
        throw Exception(dbmsg::BadBookmark);
    // Landing on a record clears both Bof and Eof.
    Navigate(bookmark.Row, false, false);
}

TZField* TZQuery::FindField(std::string_view name)
{
    // Linear search; when two columns differ only in case, the first one wins.
    for (TZField& f : FFields)
        if (SameText(f.FieldName(), name))
            return &f;
    return nullptr;
}

TZField& TZQuery::FieldByName(std::string_view name)
{
    if (TZField* f = FindField(name))
        return *f;
    throw Exception(dbmsg::FieldNotFound + std::string(name));
}

std::vector<std::string> TZQuery::FieldNames() const
{
    std::vector<std::string> names;
    for (const TZField& f : FFields)
        names.push_back(f.FieldName());
    return names;
}

std::vector<TFieldDef> TZQuery::FieldDefs()
{
    if (FActive)
        return FDefs;
    // While closed, the server describes the statement, connecting first if needed; parameters are
    // not bound for this.
    return detail::Describe(FConnection.Attachment(), ParseNamedParams(FSQL).Sql);
}

const TZCell& TZQuery::CurrentCell(std::size_t column) const
{
    if (!FActive || FRows.empty())
        return kNullCell;
    // at() throws std::out_of_range for a column beyond the row.
    return FRows[FRow].at(column);
}

} // namespace orv
