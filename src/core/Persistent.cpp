/*
 * Gives the base classes their class records and carries component ownership: each component sits
 * in its owner's list and in the owner's name index, and InsertComponent, RemoveComponent and
 * ChangeName keep both in step with FOwner. An owner deletes its components on destruction, last
 * made first, and each component leaves its owner as it is destroyed. A name is checked as an
 * identifier and for uniqueness under the owner before it changes.
 */
#include "core/Persistent.h"

#include "core/CoreMessages.h"
#include "core/PropertyRegistry.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/Text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace orv {

const TClassInfo& TPersistent::StaticClass()
{
    static const TClassInfo info("TPersistent", nullptr);
    return info;
}

bool TPersistent::InheritsFrom(const TClassInfo& cls) const
{
    return ClassInfo().InheritsFrom(cls);
}

const TClassInfo& TComponent::StaticClass()
{
    static const auto info = MakeClass<TComponent>("TComponent", &TPersistent::StaticClass(), [](auto& b) {
        // The serializer writes the name on its own, ahead of the other attributes.
        b.String(
             "Name", [](const TComponent& o) { return o.Name(); },
             [](TComponent& o, const std::string& v) { o.SetName(v); })
            .Never();
        b.Integer("Tag", &TComponent::Tag).WithDefault(0);
    });
    return *info;
}

// ASCII letter or underscore first, then letters, digits or underscores: "Memo1" and "_x" pass,
// "1Memo" and "" fail.
bool IsValidIdent(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0]))
        return false;
    return std::all_of(name.begin() + 1, name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

TComponent::TComponent(TComponent* AOwner) : FLife(std::make_shared<TComponent*>(this))
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    BeginDestroy();
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        // Taking back() matches RemoveComponent's search from the end; RemoveComponent also clears
        // FOwner, so the child's destructor does not remove it a second time.
        TComponent* c = FComponents.back();
        RemoveComponent(c);
        delete c;
    }
}

void TComponent::ValidateName(const std::string& value) const
{
    // Empty names are always accepted, even for several siblings, since they never enter the
    // index.
    if (value.empty())
        return;
    if (!IsValidIdent(value))
        throw Exception(FormatMessage(coremsg::InvalidComponentName, {value}));
    if (FOwner) {
        TComponent* other = FOwner->FindComponent(value);
        // Finding itself is no clash, so renaming "memo1" to "Memo1" passes.
        if (other && other != this)
            throw Exception(FormatMessage(coremsg::DuplicateComponentName, {value}));
    }
}

void TComponent::SetName(const std::string& value)
{
    if (value == FName)
        return;
    ValidateName(value);
    ChangeName(value);
}

void TComponent::ChangeName(const std::string& value)
{
    const std::string oldName = std::exchange(FName, value);
    if (FOwner) {
        // The index is keyed by name, so the entry under the old name and this pointer goes before
        // the new one is added.
        FOwner->FComponentsByName.Remove(oldName, this);
        FOwner->FComponentsByName.Add(FName, this);
    }
    NameChanged(oldName);
}

TComponent* TComponent::FindComponent(std::string_view name) const
{
    const std::vector<TComponent*> found = FComponentsByName.Find(name);
    if (found.size() <= 1)
        return found.empty() ? nullptr : found.front();
    // Names made alike without the checks: the first in order wins.
    for (TComponent* c : FComponents)
        if (SameText(c->FName, name))
            return c;
    return nullptr;
}

void TComponent::InsertComponent(TComponent* component)
{
    // Already owned here: returning keeps it from being listed twice.
    if (component->FOwner == this)
        return;
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    FComponentsByName.Add(component->FName, component);
    component->FOwner = this;
}

void TComponent::RemoveComponent(TComponent* component)
{
    // Searched from the end: components go in the reverse order of their
    // making, so destroying a large owner's components is not quadratic.
    auto it = std::find(FComponents.rbegin(), FComponents.rend(), component);
    if (it != FComponents.rend()) {
        FComponents.erase(std::next(it).base());
        FComponentsByName.Remove(component->FName, component);
        component->FOwner = nullptr;
    }
}

} // namespace orv
