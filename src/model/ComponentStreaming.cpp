// TfrxComponent's reading, writing and copying through the template format.
#include "model/Component.h"

#include "core/Collection.h"
#include "core/PropertyRegistry.h"
#include "model/Report.h"
#include "model/Serializer.h"
#include "xml/XmlItem.h"

namespace orv {

namespace {

// Copies the serializer's load errors into the report's Errors; with no report they are dropped.
void ReportLoadErrors(const TfrxXMLSerializer& serializer, TfrxReport* report)
{
    if (report)
        for (const std::string& text : serializer.LoadErrors())
            report->AddError(text);
}

} // namespace

void TfrxComponent::LoadFromStream(std::istream& stream)
{
    // The children go first, so that the read subtree replaces them instead of adding to them.
    Clear();
    TfrxXMLSerializer serializer(stream);
    serializer.HandleNestedProperties = true;
    serializer.RootOwner = OwnerReport();
    // Errors gathered before a failure still reach the report before the exception goes on.
    try {
        serializer.ReadRootComponent(*this);
    } catch (...) {
        ReportLoadErrors(serializer, OwnerReport());
        throw;
    }
    ReportLoadErrors(serializer, OwnerReport());
}

void TfrxComponent::SaveToStream(std::ostream& stream, bool SaveChildren, bool SaveDefaultValues,
                                 bool SaveInheritedAsSuch)
{
    TfrxXMLSerializer serializer(stream);
    serializer.HandleNestedProperties = true;
    serializer.RootOwner = OwnerReport();
    serializer.WriteAllValues = SaveDefaultValues;
    serializer.WriteRootComponent(*this, SaveChildren, SaveInheritedAsSuch);
}

void TfrxComponent::Assign(TfrxComponent& source)
{
    if (&source == this)
        return;
    TfrxXMLItem item;
    TfrxXMLSerializer writer;
    writer.HandleNestedProperties = true;
    writer.RootOwner = source.OwnerReport();
    // Every value is written, defaults included, so that values of this component that differ from
    // their defaults are overwritten too.
    writer.WriteAllValues = true;
    // Without children or inherited marking, only the source's own values go into the in-memory
    // item.
    writer.WriteRootComponent(source, false, false, &item);

    // The source's collections replace this component's, item for item.
    for (const TCollectionInfo& info : ClassInfo().Collections())
        info.Get(*this).Clear();
    TfrxXMLSerializer reader;
    reader.HandleNestedProperties = true;
    // References are resolved against this component's report, which may not be the source's.
    reader.RootOwner = OwnerReport();
    reader.ReadRootComponent(*this, &item);
    ReportLoadErrors(reader, OwnerReport());
}

} // namespace orv
