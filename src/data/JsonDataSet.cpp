#include "data/JsonDataSet.h"

#include "data/DataMessages.h"
#include "platform/DateTimeFormat.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>

namespace orv {

namespace {

using Json = nlohmann::ordered_json;

bool Digits(std::string_view s, std::size_t from, std::size_t count)
{
    if (from + count > s.size())
        return false;
    for (std::size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

int Number(std::string_view s, std::size_t from, std::size_t count)
{
    int n = 0;
    for (std::size_t i = from; i < from + count; ++i)
        n = n * 10 + (s[i] - '0');
    return n;
}

// 2026-03-05, 2026-03-05T10:00 or 2026-03-05T10:00:00 (a space may stand
// for the T); false for anything else, impossible dates included.
bool IsoDateTime(std::string_view s, double& value)
{
    if (!Digits(s, 0, 4) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2) || s[7] != '-' || !Digits(s, 8, 2))
        return false;
    TDateTime date = 0, time = 0;
    if (!TryEncodeDate(Number(s, 0, 4), Number(s, 5, 2), Number(s, 8, 2), date))
        return false;
    if (s.size() > 10) {
        const bool withSeconds = s.size() == 19 && s[16] == ':' && Digits(s, 17, 2);
        if ((s[10] != 'T' && s[10] != ' ') || !Digits(s, 11, 2) || s[13] != ':' || !Digits(s, 14, 2) ||
            (s.size() != 16 && !withSeconds))
            return false;
        if (!TryEncodeTime(Number(s, 11, 2), Number(s, 14, 2), withSeconds ? Number(s, 17, 2) : 0, 0, time))
            return false;
    }
    value = date < 0 ? date - time : date + time;
    return true;
}

Value TextValue(const std::string& utf8)
{
    double when = 0;
    if (IsoDateTime(utf8, when))
        return Value(DateTime{when});
    // ASCII is the same bytes in Windows-1252.
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return Value(utf8);
    const std::u16string wide = Utf8ToUtf16(utf8);
    const std::string narrow = Utf16ToCp1252(wide);
    if (Cp1252ToUtf16(narrow) == wide)
        return Value(narrow);
    return Value(wide);
}

TfrxFieldType TypeOf(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::String:
    case ValueKind::WideString:
        return fftString;
    case ValueKind::Boolean:
        return fftBoolean;
    case ValueKind::DateTime:
        return fftTemporal;
    default:
        return fftNumeric;
    }
}

Value UnsignedValue(std::uint64_t u)
{
    return u <= static_cast<std::uint64_t>(INT64_MAX) ? MakeInteger(static_cast<std::int64_t>(u))
                                                      : Value(static_cast<double>(u));
}

// One member of the document as read so far: its rows, or the first thing
// wrong with it. A later member of the same name replaces it in place.
struct TableRead {
    std::string name;
    std::vector<std::string> fields;
    std::unordered_map<std::string, std::size_t> columns;
    std::vector<std::vector<Value>> rows;
    std::string error;
};

// Reads the document as the parser walks it, straight into rows: no tree of
// the whole document is built, which for a large order costs several times
// the rows' own memory. Errors of shape are kept per member and raised only
// once the whole text has parsed, so a syntax error anywhere wins, as it
// would if the document were read first and inspected afterwards.
class TRowsReader : public nlohmann::json_sax<Json> {
public:
    std::vector<TableRead> tables;
    bool notAnObject = false;

    bool null() override { return Scalar(Value::Null(), nullptr); }
    bool boolean(bool v) override { return Scalar(Value(v), Json(v)); }
    bool number_integer(number_integer_t v) override { return Scalar(MakeInteger(v), Json(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Scalar(UnsignedValue(v), Json(v)); }
    bool number_float(number_float_t v, const string_t&) override { return Scalar(Value(v), Json(v)); }
    bool string(string_t& v) override;
    bool binary(binary_t&) override { return Scalar(Value::Null(), nullptr); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override;
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override;

private:
    TableRead* Collecting() { return FTable && FTable->error.empty() ? FTable : nullptr; }
    bool Scalar(Value v, Json j);
    bool Open(Json container);
    bool Close();
    enum class Kind { Scalar, Array, Object };
    // A value at the place the depth gives: the document, a member, a row, a cell.
    void Place(Value v, Kind kind);
    void SetCell(Value v);
    void Capture(Json j);

    std::size_t FDepth = 0;
    TableRead* FTable = nullptr;
    std::string FKey;
    std::vector<Value>* FRow = nullptr;
    std::size_t FNextColumn = 0;
    // A nested array or object inside a cell, built so it can be shown as its JSON text.
    std::vector<std::pair<Json, std::string>> FNested;
};

bool TRowsReader::Scalar(Value v, Json j)
{
    if (!FNested.empty())
        Capture(std::move(j));
    else
        Place(std::move(v), Kind::Scalar);
    return true;
}

bool TRowsReader::string(string_t& v)
{
    if (!FNested.empty())
        Capture(Json(v));
    else
        Place(TextValue(v), Kind::Scalar);
    return true;
}

bool TRowsReader::Open(Json container)
{
    if (!FNested.empty() || (FDepth == 3 && FRow))
        FNested.emplace_back(std::move(container), std::string());
    else
        Place(Value::Null(), container.is_array() ? Kind::Array : Kind::Object);
    ++FDepth;
    return true;
}

bool TRowsReader::Close()
{
    --FDepth;
    if (!FNested.empty()) {
        Json done = std::move(FNested.back().first);
        FNested.pop_back();
        Capture(std::move(done));
    } else if (FDepth == 2 && FRow) {
        FRow = nullptr;
    }
    return true;
}

bool TRowsReader::key(string_t& k)
{
    if (!FNested.empty())
        FNested.back().second = k;
    else if (FDepth == 1 && !notAnObject) {
        const auto same = std::find_if(tables.begin(), tables.end(), [&](const TableRead& t) { return t.name == k; });
        FTable = same == tables.end() ? &tables.emplace_back() : &*same;
        *FTable = TableRead();
        FTable->name = k;
    } else if (FDepth == 3)
        FKey = k;
    return true;
}

void TRowsReader::Place(Value v, Kind kind)
{
    switch (FDepth) {
    case 0:
        notAnObject = kind != Kind::Object;
        break;
    case 1:
        if (FTable && kind != Kind::Array)
            FTable->error = Format(datamsg::JsonNotAnArray, {FTable->name});
        break;
    case 2:
        if (TableRead* t = Collecting()) {
            // Every row before this one was an object and is kept, so its index is their count.
            const std::size_t index = t->rows.size();
            if (kind != Kind::Object)
                t->error = Format(datamsg::JsonRowNotAnObject, {t->name, static_cast<std::int64_t>(index)});
            else
                FRow = &t->rows.emplace_back(t->fields.size());
            FNextColumn = 0;
        }
        break;
    case 3:
        if (FRow)
            SetCell(std::move(v));
        break;
    default:
        break;
    }
}

void TRowsReader::SetCell(Value v)
{
    TableRead& t = *FTable;
    std::size_t column = FNextColumn;
    // Rows usually repeat the first row's order: try the next column before the index.
    if (column >= t.fields.size() || t.fields[column] != FKey) {
        const auto it = t.columns.find(FKey);
        if (it != t.columns.end())
            column = it->second;
        else if (t.rows.size() == 1) {
            // The first row names the fields.
            column = t.fields.size();
            t.fields.push_back(FKey);
            t.columns.emplace(FKey, column);
            FRow->emplace_back();
        } else
            return;
    }
    (*FRow)[column] = std::move(v);
    FNextColumn = column + 1;
}

void TRowsReader::Capture(Json j)
{
    if (FNested.empty()) {
        SetCell(TextValue(j.dump()));
        return;
    }
    auto& [parent, key] = FNested.back();
    if (parent.is_object())
        parent[key] = std::move(j);
    else
        parent.push_back(std::move(j));
}

bool TRowsReader::parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e)
{
    // The library's text begins with its own error id, then says where.
    std::string what = e.what();
    if (const auto at = what.find("] "); what.starts_with("[json") && at != std::string::npos)
        what = what.substr(at + 2);
    throw EJsonDataError(what);
}

TfrxJsonDataSet* MakeDataSet(TableRead& table, TComponent* owner)
{
    std::vector<std::string> fields;
    for (const std::string& key : table.fields)
        fields.push_back(Utf16ToCp1252(Utf8ToUtf16(key)));
    auto* ds = new TfrxJsonDataSet(owner);
    const std::string userName = Utf16ToCp1252(Utf8ToUtf16(table.name));
    if (IsValidIdent(userName) && (!owner || !owner->FindComponent(userName)))
        ds->SetName(userName);
    ds->SetUserName(userName);
    ds->SetRows(std::move(fields), std::move(table.rows));
    return ds;
}

} // namespace

void TfrxJsonDataSet::SetRows(std::vector<std::string> fields, std::vector<std::vector<orv::Value>> rows)
{
    Fields.Clear();
    FColumns.clear();
    FTypes.assign(fields.size(), fftString);
    for (std::size_t c = 0; c < fields.size(); ++c) {
        Fields.Add(fields[c]);
        FColumns.emplace(LowerCase(fields[c]), static_cast<long>(c));
        // A column's type is that of its first value that is not Null.
        for (const auto& row : rows)
            if (!row[c].IsNull()) {
                FTypes[c] = TypeOf(row[c]);
                break;
            }
    }
    FRows = std::move(rows);
    RangeEnd = reCount;
    RangeEndCount = static_cast<int>(FRows.size());
}

long TfrxJsonDataSet::Column(std::string_view field) const
{
    const auto it = FColumns.find(LowerCase(field));
    return it == FColumns.end() ? -1 : it->second;
}

orv::Value TfrxJsonDataSet::Value(std::string_view field)
{
    const long c = Column(field);
    if (c < 0) {
        ReportError(std::string(datamsg::FieldNotFound) + " " + UserName() + ".\"" + std::string(field) + "\"");
        return orv::Value::Null();
    }
    if (RecNo < 0 || RecNo >= static_cast<int>(FRows.size()))
        return orv::Value::Null();
    return FRows[static_cast<std::size_t>(RecNo)][static_cast<std::size_t>(c)];
}

std::u16string TfrxJsonDataSet::DisplayText(std::string_view field)
{
    return VarToWideStr(Value(field));
}

TfrxFieldType TfrxJsonDataSet::FieldType(std::string_view field)
{
    const long c = Column(field);
    return c < 0 ? fftNumeric : FTypes[static_cast<std::size_t>(c)];
}

std::vector<TfrxJsonDataSet*> ReadJsonDataSets(std::string_view json, TComponent* owner)
{
    TRowsReader reader;
    Json::sax_parse(json.begin(), json.end(), &reader);
    if (reader.notAnObject)
        throw EJsonDataError(datamsg::JsonNotAnObject);
    for (const TableRead& table : reader.tables)
        if (!table.error.empty())
            throw EJsonDataError(table.error);
    std::vector<TfrxJsonDataSet*> sets;
    try {
        for (TableRead& table : reader.tables)
            sets.push_back(MakeDataSet(table, owner));
    } catch (...) {
        for (TfrxJsonDataSet* ds : sets)
            delete ds;
        throw;
    }
    return sets;
}

} // namespace orv
