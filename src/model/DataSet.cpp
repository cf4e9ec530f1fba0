/*
 * Implements the dataset base. It publishes the user name, the range settings and the event script
 * names, and keeps each instance in the process-wide dataset list for its whole life. Its default
 * navigation ends by itself only for a counted range, and its field access behaves like a dataset
 * with no fields until a subclass overrides it. First, Next and Eof share RecNo and a private end
 * flag.
 */
#include "model/DataSet.h"

#include "core/PropertyRegistry.h"
#include "model/DataSetProperties.h"
#include "model/GlobalDataSets.h"
#include "model/ModelMessages.h"
#include "model/Report.h"
#include "platform/Exception.h"
#include "platform/StringList.h"
#include "platform/Text.h"

namespace orv {

namespace {

// The report a dataset belongs to through its owner, if any.
const TfrxReport* OwningReport(const TfrxDataSet& ds)
{
    // The attached report comes first; otherwise the direct owner counts if it is itself a report,
    // and null means no report owns the dataset.
    if (const TfrxReport* r = ds.OwnerReport())
        return r;
    return dynamic_cast<const TfrxReport*>(ds.Owner());
}

} // namespace

const TEnumInfo& RangeBeginEnum()
{
    static const TEnumInfo info("TfrxRangeBegin", {"rbFirst", "rbCurrent"});
    return info;
}

const TEnumInfo& RangeEndEnum()
{
    static const TEnumInfo info("TfrxRangeEnd", {"reLast", "reCurrent", "reCount"});
    return info;
}

const TClassInfo& TfrxDataSet::StaticClass()
{
    static const auto info = MakeClass<TfrxDataSet>("TfrxDataSet", &TfrxDialogComponent::StaticClass(), [](auto& b) {
        using D = TfrxDataSet;
        // Templates set the user name through SetUserName, so a blank value read from a template
        // throws.
        b.String("UserName", &D::UserName, &D::SetUserName);
        b.Boolean("Enabled", &D::Enabled).WithDefault(true);
        b.Enum("RangeBegin", RangeBeginEnum(), &D::RangeBegin).WithDefault(rbFirst);
        b.Enum("RangeEnd", RangeEndEnum(), &D::RangeEnd).WithDefault(reLast);
        b.Integer("RangeEndCount", &D::RangeEndCount).WithDefault(0);
        // Only these four events are published, each as the name of its script procedure; OnOpen
        // and OnClose get no property.
        AddEventProperty(b, "OnCheckEOF", &D::OnCheckEOF);
        AddEventProperty(b, "OnFirst", &D::OnFirst);
        AddEventProperty(b, "OnNext", &D::OnNext);
        AddEventProperty(b, "OnPrior", &D::OnPrior);
    });
    return *info;
}

TfrxDataSet::TfrxDataSet(TComponent* AOwner) : TfrxDialogComponent(AOwner)
{
    // Registration lets LookupDataSet find the dataset by user name; the destructor removes it
    // again.
    GlobalDataSets().Add(this);
}

TfrxDataSet::~TfrxDataSet()
{
    GlobalDataSets().Remove(this);
}

void TfrxDataSet::SetName(const std::string& value)
{
    TfrxDialogComponent::SetName(value);
    // Only a still empty user name follows the component name; once it is set, renaming the
    // component leaves it alone.
    if (FUserName.empty())
        FUserName = value;
}

void TfrxDataSet::SetUserName(const std::string& value)
{
    if (Trim(value).empty())
        throw Exception(msg::InvalidUserName);
    FUserName = value;
}

std::u16string TfrxDataSet::DisplayText(std::string_view)
{
    return {};
}

int TfrxDataSet::DisplayWidth(std::string_view)
{
    return 10;
}

TfrxFieldType TfrxDataSet::FieldType(std::string_view)
{
    return fftNumeric;
}

orv::Value TfrxDataSet::Value(std::string_view)
{
    return orv::Value::Null();
}

void TfrxDataSet::Open()
{
    OnOpen(*this);
}

void TfrxDataSet::Close()
{
    OnClose(*this);
}

void TfrxDataSet::First()
{
    RecNo = 0;
    FEndOfRange = false;
    OnFirst(*this);
}

// A counted range stops on its last record and raises the end flag instead
// of moving on.
void TfrxDataSet::Next()
{
    FEndOfRange = false;
    ++RecNo;
    // Example with RangeEndCount 3: from RecNo 2 the step reaches 3, so RecNo goes back to 2, the
    // flag is set and OnNext does not fire.
    if (RangeEnd == reCount && RecNo >= RangeEndCount) {
        RecNo = RangeEndCount - 1;
        FEndOfRange = true;
        return;
    }
    OnNext(*this);
}

void TfrxDataSet::Prior()
{
    // The end flag is left as it is, so after the range end Eof stays true until First or Next
    // clears it.
    --RecNo;
    OnPrior(*this);
}

bool TfrxDataSet::Eof()
{
    // Only a counted range can end here, and with RangeEndCount 0 it is at its end at once. The
    // handler gets the result by reference and may change it for any range.
    bool result = RangeEnd == reCount && (RecNo >= RangeEndCount || FEndOfRange);
    OnCheckEOF(*this, result);
    return result;
}

int TfrxDataSet::RecordCount()
{
    return RangeBegin == rbFirst && RangeEnd == reCount ? RangeEndCount : 0;
}

void TfrxDataSet::GetFieldList(TStringList& list)
{
    list.Clear();
}

bool TfrxDataSet::HasField(std::string_view field)
{
    TStringList list;
    // In the base class the list is empty, so HasField is false until a subclass fills
    // GetFieldList.
    GetFieldList(list);
    for (const std::string& name : list.Lines())
        if (SameText(name, field))
            return true;
    return false;
}

TfrxReport* TfrxDataSet::ReportRef() const
{
    return static_cast<TfrxReport*>(FReport.Get());
}

void TfrxDataSet::SetReportRef(TfrxReport* report)
{
    FReport.Set(report);
}

void TfrxDataSet::ReportError(const std::string& text) const
{
    if (TfrxReport* report = ReportRef())
        report->AddError(report->CurrentObjectName + ": " + text);
}

// --- DataSet / DataSetName pairs ---

void TfrxDataSetBinding::SetDataSet(TfrxDataSet* value)
{
    FDataSet.Set(value);
    // Keeping the user name lets Name still answer when no dataset is linked.
    FName = value ? value->UserName() : std::string();
}

std::string TfrxDataSetBinding::Name() const
{
    const TfrxDataSet* ds = FDataSet.Get();
    return ds ? ds->UserName() : FName;
}

void TfrxDataSetBinding::SetName(const TfrxComponent* context, const std::string& value)
{
    FName = value;
    // The given name is stored even when the lookup finds nothing, and the link then stays on the
    // current dataset.
    FDataSet.Set(LookupDataSet(context, FDataSet.Get(), value));
}

TfrxDataSet* LookupDataSet(const TfrxComponent* component, TfrxDataSet* current, std::string_view name)
{
    if (name.empty())
        return nullptr;
    const TfrxReport* report = component ? component->OwnerReport() : nullptr;
    if (!report)
        return current;
    TfrxDataSet* found = GlobalDataSets().Find([&](const TfrxDataSet& ds) {
        const TfrxReport* owner = OwningReport(ds);
        return (!owner || owner == report) && SameText(ds.UserName(), name);
    });
    return found ? found : current;
}

} // namespace orv
