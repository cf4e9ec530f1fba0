/*
 * Connects the report's dataset interface to a database query. The custom base turns FieldAliases
 * into a sorted map from report names to real field names. TfrxDBDataset binds a query directly or
 * through a data source, and Attach puts its own after-open and before-close handlers on the
 * query, passing each notification on to the saved handlers and giving them back at Detach. Each
 * open rebuilds the field map; values, text and blobs are read through that map, while width and
 * type look up real fields or field definitions directly. A range that begins or ends at the
 * current record is kept with a bookmark taken at open.
 */
#include "data/DBDataSet.h"

#include "core/WideStrings.h"
#include "data/DataMessages.h"
#include "model/DataSetProperties.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/StringsText.h"
#include "platform/Text.h"

#include <algorithm>
#include <istream>

namespace orv {

namespace {

using enum TFieldType;

// The width a field shows in, by its kind and size.
int DisplayWidthOf(TFieldType type, int size)
{
    // A string field's width is its size, so a size 40 string is 40 wide; a date-time is 20 wide
    // and any kind not listed is 10.
    switch (type) {
    case ftString:
        return size;
    case ftDateTime:
        return 20;
    case ftLargeint:
        return 15;
    default:
        return 10;
    }
}

TfrxFieldType FieldTypeOf(TFieldType type)
{
    // Memo maps to string, and date, time and date-time map to temporal. Every other kind, BCD and
    // blobs included, is reported as numeric.
    switch (type) {
    case ftString:
    case ftMemo:
        return fftString;
    case ftBoolean:
        return fftBoolean;
    case ftDate:
    case ftTime:
    case ftDateTime:
        return fftTemporal;
    default:
        return fftNumeric;
    }
}

// A non-null field's value as the report reads it.
Value FieldValue(const TZField& field, bool bcdToCurrency)
{
    // Callers handle nulls first. BCD becomes Currency only when bcdToCurrency is set and is a
    // float otherwise. A boolean is read as an integer and compared with zero, and unlisted kinds
    // such as strings come back as their bytes.
    switch (field.DataType()) {
    case ftBCD:
        if (bcdToCurrency)
            return Currency{field.AsCurrency()};
        return field.AsFloat();
    case ftLargeint:
        return field.AsLargeInt();
    case ftSmallint:
    case ftInteger:
        return field.AsInteger();
    case ftBoolean:
        return field.AsLargeInt() != 0;
    case ftFloat:
        return field.AsFloat();
    case ftDate:
    case ftTime:
    case ftDateTime:
        return DateTime{field.AsDateTime()};
    default:
        return field.AsBytes();
    }
}

} // namespace

// --- TfrxCustomDBDataSet ---

const TClassInfo& TfrxCustomDBDataSet::StaticClass()
{
    static const auto info =
        MakeClass<TfrxCustomDBDataSet>("TfrxCustomDBDataSet", &TfrxDataSet::StaticClass(), [](auto& b) {
            using D = TfrxCustomDBDataSet;
            b.Strings("FieldAliases", [](D& d) -> TStringList& { return d.FieldAliases; });
            b.Boolean("CloseDataSource", &D::CloseDataSource).WithDefault(false);
            b.Boolean("OpenDataSource", &D::OpenDataSource).WithDefault(true);
            AddEventProperty(b, "OnClose", &D::OnClose);
            AddEventProperty(b, "OnOpen", &D::OnOpen);
        });
    return *info;
}

// Counts the names GetFieldList gives, so when aliases exist the hidden and unaliased fields are
// not counted.
int TfrxCustomDBDataSet::FieldsCount()
{
    TStringList list;
    GetFieldList(list);
    return static_cast<int>(list.Count());
}

std::string TfrxCustomDBDataSet::RealFieldName(std::string_view name) const
{
    // Searches the alias parts, not the real names. With the line "CUST_ID=Customer", the name
    // "customer" gives "CUST_ID"; if an alias repeats, the first line wins.
    for (std::size_t i = 0; i < FieldAliases.Count(); ++i)
        if (SameText(FieldAliases.ValueFromIndex(i), name))
            return FieldAliases.Names(i);
    return std::string(name);
}

namespace {

bool NameBefore(std::string_view a, std::string_view b)
{
    return CompareText(a, b) < 0;
}

} // namespace

void TfrxCustomDBDataSet::SetFieldMap(std::vector<TfrxFieldMapEntry> entries)
{
    // A stable sort keeps the first of names that differ in letter case only.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a.Name, b.Name); });
    auto same = [](const auto& a, const auto& b) { return SameText(a.Name, b.Name); };
    // std::unique keeps the first of each run of names equal without letter case, which the sort
    // put next to each other. FindInFieldMap's binary search relies on this sorted order without
    // duplicates.
    entries.erase(std::unique(entries.begin(), entries.end(), same), entries.end());
    FFieldMap = std::move(entries);
}

auto TfrxCustomDBDataSet::FindInFieldMap(std::string_view name) const -> const TfrxFieldMapEntry*
{
    // lower_bound with the same case-blind order finds the first entry not before the name, and
    // SameText then checks that it is that name and not the next one.
    auto it = std::lower_bound(FFieldMap.begin(), FFieldMap.end(), name,
                               [](const TfrxFieldMapEntry& e, std::string_view n) { return NameBefore(e.Name, n); });
    return it != FFieldMap.end() && SameText(it->Name, name) ? &*it : nullptr;
}

// --- TfrxDBDataset: binding and attachment ---

const TClassInfo& TfrxDBDataset::StaticClass()
{
    static const auto info =
        MakeClass<TfrxDBDataset>("TfrxDBDataset", &TfrxCustomDBDataSet::StaticClass(), [](auto& b) {
            using D = TfrxDBDataset;
            // Both references go through the setters, so setting one clears the other.
            b.Reference("DataSet", &TZQueryComponent::StaticClass, &D::DataSet, &D::SetDataSet);
            b.Reference("DataSource", &TDataSource::StaticClass, &D::DataSource, &D::SetDataSource);
            b.Boolean("BCDToCurrency", &D::BCDToCurrency).WithDefault(false);
            b.Creatable();
        });
    return *info;
}

TfrxDBDataset::~TfrxDBDataset()
{
    // Gives the source back its own handlers, since the ones installed capture this dataset.
    RestoreSourceHandlers();
}

void TfrxDBDataset::SetDataSet(TZQueryComponent* value)
{
    // DataSet and DataSource exclude each other; ConfiguredSource prefers DataSet and otherwise
    // follows the data source to its query.
    FDataSet.Set(value);
    FDataSource.Set(nullptr);
}

void TfrxDBDataset::SetDataSource(TDataSource* value)
{
    FDataSource.Set(value);
    FDataSet.Set(nullptr);
}

TZQueryComponent* TfrxDBDataset::ConfiguredSource() const
{
    if (TZQueryComponent* ds = DataSet())
        return ds;
    return DataSource() ? DataSource()->DataSet() : nullptr;
}

TZQueryComponent* TfrxDBDataset::Source() const
{
    // After Attach the hooked source is used even if DataSet or DataSource has changed since;
    // before Attach, the configured one is used.
    return FHooked ? FSource.Get() : ConfiguredSource();
}

void TfrxDBDataset::Attach()
{
    TZQueryComponent* source = ConfiguredSource();
    if (!source)
        throw Exception(FormatMessage(datamsg::NotConnected, {Name()}));
    // The handlers kept are those the source had before the first attach:
    // taking our own again would make the open notification call itself.
    if (!FHooked || FSource.Get() != source) {
        // When the source changes, the previous source gets its handlers back before the new one's
        // are saved.
        RestoreSourceHandlers();
        FSavedAfterOpen = source->AfterOpen;
        FSavedBeforeClose = source->BeforeClose;
        source->AfterOpen = [this](TZQuery& q) { SourceOpened(&q); };
        source->BeforeClose = [this](TZQuery& q) { SourceClosing(&q); };
        FSource.Set(source);
        FHooked = true;
    }
    // Every Attach clears both flags, so the next Open opens the source again and takes a fresh
    // bookmark.
    FRangeEnded = false;
    FOpened = false;
}

void TfrxDBDataset::RestoreSourceHandlers()
{
    if (!FHooked)
        return;
    // With no linked source, the saved handlers are only dropped.
    if (TZQueryComponent* source = FSource.Get()) {
        source->AfterOpen = std::move(FSavedAfterOpen);
        source->BeforeClose = std::move(FSavedBeforeClose);
    }
    FSavedAfterOpen = nullptr;
    FSavedBeforeClose = nullptr;
    FSource.Set(nullptr);
    FHooked = false;
}

void TfrxDBDataset::Detach()
{
    TZQueryComponent* source = FHooked ? FSource.Get() : nullptr;
    if (!source) {
        RestoreSourceHandlers();
        return;
    }
    // The cursor goes back to the record bookmarked at Open, but only while the source still takes
    // that bookmark as valid.
    if (FBookmark && source->BookmarkValid(*FBookmark))
        source->GotoBookmark(*FBookmark);
    FBookmark.reset();
    // Closing while still hooked lets the source's close run the dataset's notification, which
    // passes it on to the saved handler.
    if (CloseDataSource)
        Close();
    RestoreSourceHandlers();
    FOpened = false;
}

void TfrxDBDataset::SourceOpened(TZQuery* sender)
{
    // The map is rebuilt on each open. Each visible name gets its real name and whether the source
    // has that field now; an alias Customer over a missing CUST_ID gives an entry without a field.
    TStringList names;
    GetFieldList(names);
    TZQueryComponent* source = Source();
    std::vector<TfrxFieldMapEntry> entries;
    for (const std::string& name : names.Lines()) {
        std::string real = RealFieldName(name);
        const bool has = source && source->FindField(real);
        entries.push_back({name, std::move(real), has});
    }
    SetFieldMap(std::move(entries));
    // A null sender marks a call from Open or Close; when hooked, the source's own notification
    // already reached the saved handler through the installed one.
    if (sender && FSavedAfterOpen)
        FSavedAfterOpen(*sender);
}

void TfrxDBDataset::SourceClosing(TZQuery* sender)
{
    if (sender && FSavedBeforeClose)
        FSavedBeforeClose(*sender);
    // Any close forgets the range bookmark and marks the dataset closed, so the next read opens it
    // again.
    FBookmark.reset();
    FOpened = false;
}

// --- TfrxDBDataset: opening and navigation ---

void TfrxDBDataset::Open()
{
    if (FOpened)
        return;
    TZQueryComponent* source = Source();
    if (!source)
        throw Exception(FormatMessage(datamsg::NotConnected, {Name()}));
    // Set before opening and cleared again if the source's Open throws, so a failed open can be
    // tried again.
    FOpened = true;
    try {
        source->Open();
    } catch (...) {
        FOpened = false;
        throw;
    }
    // The map is rebuilt here too, so it exists even when no installed handler calls SourceOpened.
    SourceOpened(nullptr);
    // The bookmark marks the record current at open, which is the start or end of the range when
    // either is set to the current record.
    if (RangeBegin == rbCurrent || RangeEnd == reCurrent)
        FBookmark = source->GetBookmark();
    else
        FBookmark.reset();
    TfrxDataSet::Open();
}

TZQueryComponent& TfrxDBDataset::OpenSource()
{
    Open();
    return *Source();
}

void TfrxDBDataset::Close()
{
    TfrxDataSet::Close();
    // Runs the closing steps directly before the source closes; when hooked, the source's close
    // runs them again together with the saved handler.
    SourceClosing(nullptr);
    if (TZQueryComponent* source = Source())
        source->Close();
}

void TfrxDBDataset::First()
{
    TZQueryComponent& source = OpenSource();
    // An empty source leaves no record to go back to.
    if (RangeBegin == rbCurrent && FBookmark && source.BookmarkValid(*FBookmark))
        source.GotoBookmark(*FBookmark);
    else
        source.First();
    // Clearing the end flag lets a range that stopped at the bookmark be walked again.
    FRangeEnded = false;
    TfrxDataSet::First();
}

void TfrxDBDataset::Next()
{
    TZQueryComponent& source = OpenSource();
    FRangeEnded = false;
    // When the range ends at the current record, Next on the bookmarked record does not move but
    // sets the end flag, which Eof then reports.
    if (RangeEnd == reCurrent && FBookmark && source.GetBookmark() == *FBookmark) {
        FRangeEnded = true;
        return;
    }
    source.Next();
    TfrxDataSet::Next();
}

void TfrxDBDataset::Prior()
{
    OpenSource().Prior();
    TfrxDataSet::Prior();
}

bool TfrxDBDataset::Eof()
{
    TZQueryComponent& source = OpenSource();
    // Eof is true once the base range is exhausted, the source is past its last record or the
    // bookmarked end is reached.
    const bool rangeEof = TfrxDataSet::Eof();
    return rangeEof || source.Eof() || FRangeEnded;
}

int TfrxDBDataset::RecordCount()
{
    return OpenSource().RecordCount();
}

// --- TfrxDBDataset: fields ---

void TfrxDBDataset::GetFieldList(TStringList& list)
{
    list.Clear();
    // Any alias line means only aliased fields are listed. A line with an empty alias or a real
    // name starting with '-' is left out, so "-NOTES=Notes" hides Notes.
    if (FieldAliases.Count() > 0) {
        for (std::size_t i = 0; i < FieldAliases.Count(); ++i) {
            const std::string alias = FieldAliases.ValueFromIndex(i);
            if (!alias.empty() && !FieldAliases.Names(i).starts_with('-'))
                list.Add(alias);
        }
        return;
    }
    TZQueryComponent* source = Source();
    if (!source)
        return;
    // An open source lists its fields and a closed one its field definitions; if those cannot be
    // read, the list is empty instead of an error.
    if (source->Active()) {
        for (std::string& name : source->FieldNames())
            list.Add(std::move(name));
        return;
    }
    try {
        for (TFieldDef& def : source->FieldDefs())
            list.Add(std::move(def.Name));
    } catch (const Exception&) {
        list.Clear();
    }
}

std::string TfrxDBDataset::NotFoundText(std::string_view field) const
{
    // For the field Total in a dataset with the user name Orders, this gives the not-found message
    // followed by Orders."Total".
    return std::string(datamsg::FieldNotFound) + " " + UserName() + ".\"" + std::string(field) + "\"";
}

TZField* TfrxDBDataset::EntryField(const TfrxFieldMapEntry* entry) const
{
    TZQueryComponent* source = Source();
    // The field is looked up again by its real name each time, and entries marked as having no
    // field give none.
    return entry && entry->HasField && source ? source->FindField(entry->RealName) : nullptr;
}

// A name outside the map, and an alias whose real field the source lacks,
// both read as a field that is not found.
TZField* TfrxDBDataset::MappedField(std::string_view field)
{
    TZField* found = EntryField(FindInFieldMap(field));
    // Reported, not thrown, so Value goes on and returns null.
    if (!found)
        ReportError(NotFoundText(field));
    return found;
}

TZField* TfrxDBDataset::RealField(std::string_view field)
{
    TZQueryComponent* source = Source();
    // Only an active source is asked for its fields; otherwise callers fall back to field
    // definitions.
    return source && source->Active() ? source->FindField(RealFieldName(field)) : nullptr;
}

std::optional<TFieldDef> TfrxDBDataset::RealFieldDef(std::string_view field)
{
    TZQueryComponent* source = Source();
    if (!source)
        return std::nullopt;
    const std::string real = RealFieldName(field);
    // Definitions that cannot be read count as not found.
    try {
        for (TFieldDef& def : source->FieldDefs())
            if (SameText(def.Name, real))
                return std::move(def);
    } catch (const Exception&) {
    }
    return std::nullopt;
}

orv::Value TfrxDBDataset::Value(std::string_view field)
{
    Open();
    const TZField* f = MappedField(field);
    // A missing field and a null value both read as Null.
    if (!f || f->IsNull())
        return orv::Value::Null();
    return FieldValue(*f, BCDToCurrency);
}

std::u16string TfrxDBDataset::DisplayText(std::string_view field)
{
    TZQueryComponent& source = OpenSource();
    // A source that is not active shows the field's name, such as Orders."Total", in place of
    // data.
    if (!source.Active())
        return Cp1252ToUtf16(UserName() + ".\"" + std::string(field) + "\"");
    // With no map yet, the field is looked up directly by the name given.
    if (FieldMapEmpty())
        return Cp1252ToUtf16(source.FieldByName(field).AsString());
    if (const TZField* f = MappedField(field))
        return Cp1252ToUtf16(f->AsString());
    return Cp1252ToUtf16(NotFoundText(field));
}

int TfrxDBDataset::DisplayWidth(std::string_view field)
{
    // The open field is preferred, then its definition, and otherwise the width is 10, the same
    // width DisplayWidthOf gives unlisted kinds.
    if (const TZField* f = RealField(field))
        return DisplayWidthOf(f->DataType(), f->Size());
    if (std::optional<TFieldDef> def = RealFieldDef(field))
        return DisplayWidthOf(def->DataType, def->Size);
    return 10;
}

TfrxFieldType TfrxDBDataset::FieldType(std::string_view field)
{
    // Without a source, and for unknown fields, the type is numeric, because ftInteger maps to
    // fftNumeric.
    if (!Source())
        return fftNumeric;
    if (const TZField* f = RealField(field))
        return FieldTypeOf(f->DataType());
    if (std::optional<TFieldDef> def = RealFieldDef(field))
        return FieldTypeOf(def->DataType);
    return FieldTypeOf(ftInteger);
}

bool TfrxDBDataset::IsBlobField(std::string_view field)
{
    Open();
    const TZField* f = EntryField(FindInFieldMap(field));
    return f && f->IsBlob();
}

TZField* TfrxDBDataset::BlobField(std::string_view field)
{
    Open();
    const TfrxFieldMapEntry* entry = FindInFieldMap(field);
    // Unlike IsBlobField, a name outside the map throws here.
    if (!entry)
        throw Exception(NotFoundText(field));
    TZField* f = EntryField(entry);
    return f && f->IsBlob() ? f : nullptr;
}

void TfrxDBDataset::CopyBlobTo(std::string_view field, TWideStrings& target)
{
    const TZField* f = BlobField(field);
    if (!f)
        return;
    TStringList lines;
    // The bytes are split into lines, each converted to UTF-16, before they replace the target's
    // lines; a name without a blob field leaves the target as it was.
    SetStringsText(lines, f->AsBytes());
    target.Clear();
    for (const std::string& line : lines.Lines())
        target.Add(Cp1252ToUtf16(line));
}

void TfrxDBDataset::CopyBlobTo(std::string_view field, std::iostream& target)
{
    const TZField* f = BlobField(field);
    if (!f)
        return;
    const std::string bytes = f->AsBytes();
    // The bytes go in at the stream's current write position, and both positions are then reset so
    // the caller reads from the start.
    target.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    target.seekg(0);
    target.seekp(0);
}

} // namespace orv
