#include "data/JsonDataSet.h"

#include "data/DataMessages.h"
#include "platform/DateTimeFormat.h"
#include "platform/StringFormat.h"
#include "platform/Text.h"

#include <nlohmann/json.hpp>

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
    const std::u16string wide = Utf8ToUtf16(utf8);
    const std::string narrow = Utf16ToCp1252(wide);
    if (Cp1252ToUtf16(narrow) == wide)
        return Value(narrow);
    return Value(wide);
}

Value JsonValue(const Json& j)
{
    switch (j.type()) {
    case Json::value_t::null:
        return Value::Null();
    case Json::value_t::boolean:
        return Value(j.get<bool>());
    case Json::value_t::number_integer:
        return MakeInteger(j.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(INT64_MAX) ? MakeInteger(static_cast<std::int64_t>(u))
                                                          : Value(static_cast<double>(u));
    }
    case Json::value_t::number_float:
        return Value(j.get<double>());
    case Json::value_t::string:
        return TextValue(j.get<std::string>());
    default:
        // Nested arrays and objects are shown as their JSON text.
        return TextValue(j.dump());
    }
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

TfrxJsonDataSet* MakeDataSet(const std::string& name, const Json& rows, TComponent* owner)
{
    if (!rows.is_array())
        throw EJsonDataError(Format(datamsg::JsonNotAnArray, {name}));
    std::vector<std::string> fields;
    if (!rows.empty() && rows[0].is_object())
        for (const auto& [key, value] : rows[0].items())
            fields.push_back(Utf16ToCp1252(Utf8ToUtf16(key)));
    std::vector<std::vector<Value>> table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        if (!row.is_object())
            throw EJsonDataError(Format(datamsg::JsonRowNotAnObject, {name, static_cast<std::int64_t>(i)}));
        std::vector<Value> values;
        for (const auto& [key, value] : rows[0].items()) {
            const auto it = row.find(key);
            values.push_back(it == row.end() ? Value::Null() : JsonValue(*it));
        }
        table.push_back(std::move(values));
    }
    auto* ds = new TfrxJsonDataSet(owner);
    const std::string userName = Utf16ToCp1252(Utf8ToUtf16(name));
    if (IsValidIdent(userName) && (!owner || !owner->FindComponent(userName)))
        ds->SetName(userName);
    ds->SetUserName(userName);
    ds->SetRows(std::move(fields), std::move(table));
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
    Json document;
    try {
        document = Json::parse(json.begin(), json.end());
    } catch (const Json::exception& e) {
        // Syntax errors and numbers too large for a double both end the read.
        // The library's text begins with its own error id, then says where.
        std::string what = e.what();
        if (const auto at = what.find("] "); what.starts_with("[json") && at != std::string::npos)
            what = what.substr(at + 2);
        throw EJsonDataError(what);
    }
    if (!document.is_object())
        throw EJsonDataError(datamsg::JsonNotAnObject);
    std::vector<TfrxJsonDataSet*> sets;
    try {
        for (const auto& [name, rows] : document.items())
            sets.push_back(MakeDataSet(name, rows, owner));
    } catch (...) {
        for (TfrxJsonDataSet* ds : sets)
            delete ds;
        throw;
    }
    return sets;
}

} // namespace orv
