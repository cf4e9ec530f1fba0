/*
 * Registers the user dataset's Fields list and two value events as properties, and computes a
 * field's value or text by handing a Null through OnGetValue and then OnNewGetValue.
 */
#include "data/UserDataSet.h"

#include "model/DataSetProperties.h"
#include "platform/Value.h"

namespace orv {

const TClassInfo& TfrxUserDataSet::StaticClass()
{
    static const auto info = MakeClass<TfrxUserDataSet>("TfrxUserDataSet", &TfrxDataSet::StaticClass(), [](auto& b) {
        using D = TfrxUserDataSet;
        b.Strings("Fields", [](D& d) -> TStringList& { return d.Fields; });
        AddEventProperty(b, "OnGetValue", &D::OnGetValue);
        AddEventProperty(b, "OnNewGetValue", &D::OnNewGetValue);
        b.Creatable();
    });
    return *info;
}

orv::Value TfrxUserDataSet::Value(std::string_view field)
{
    const std::string name(field);
    orv::Value value = orv::Value::Null();
    OnGetValue(name, value);
    OnNewGetValue(*this, name, value);
    return value;
}

std::u16string TfrxUserDataSet::DisplayText(std::string_view field)
{
    const std::string name(field);
    orv::Value value = orv::Value::Null();
    if (OnGetValue) {
        OnGetValue(name, value);
        // Turning the value to text here means OnNewGetValue receives the first handler's result
        // as text, not as its original kind.
        value = VarToWideStr(value);
    }
    if (OnNewGetValue) {
        OnNewGetValue(*this, name, value);
        value = VarToWideStr(value);
    }
    return VarToWideStr(value);
}

} // namespace orv
