// Report datasets read from a JSON document: one array of row objects per
// dataset user name, each array becoming a dataset whose fields are the
// first row's members in order. The template author's way to run a report
// without a database.
#pragma once

#include "data/UserDataSet.h"
#include "platform/Exception.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orv {

// What is wrong with a JSON document, with where it is.
class EJsonDataError : public Exception {
public:
    using Exception::Exception;
};

// Rows held in memory, navigated like any counted dataset: after the last
// record it stays on the last one.
class TfrxJsonDataSet : public TfrxUserDataSet {
public:
    using TfrxUserDataSet::TfrxUserDataSet;

    // Replaces the fields and rows; each row has a value per field.
    void SetRows(std::vector<std::string> fields, std::vector<std::vector<orv::Value>> rows);

    // The current record's value; Null (and an entry in the report's
    // errors) for a field the dataset does not have.
    orv::Value Value(std::string_view field) override;
    std::u16string DisplayText(std::string_view field) override;
    TfrxFieldType FieldType(std::string_view field) override;
    int RecordCount() override { return static_cast<int>(FRows.size()); }

private:
    // The column of a field, letter case ignored; -1 when there is none.
    long Column(std::string_view field) const;

    std::vector<std::vector<orv::Value>> FRows;
    std::vector<TfrxFieldType> FTypes;
    std::unordered_map<std::string, long> FColumns;
};

// Reads a JSON document {"Name": [{...}, ...], ...} into datasets owned by
// `owner`, named and user-named after their members, in document order.
// Numbers stay integers when they are; ISO dates (2026-03-05,
// 2026-03-05T10:00:00) become date-times; text is kept as Windows-1252 when
// it can be, as wide text otherwise. Raises EJsonDataError with the place of
// the fault for a document that does not parse or has the wrong shape.
std::vector<TfrxJsonDataSet*> ReadJsonDataSets(std::string_view json, TComponent* owner);

} // namespace orv
