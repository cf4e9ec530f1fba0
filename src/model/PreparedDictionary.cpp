#include "model/PreparedDictionary.h"

#include "model/Bands.h"
#include "platform/Text.h"

namespace orv {

namespace {

// Where the search for a free alias number starts.
constexpr long kAliasSearchStart = 10000;

} // namespace

void TfrxDictionary::Clear()
{
    FAliases.clear();
    FSourceNames.clear();
}

void TfrxDictionary::AddName(const std::string& alias, const std::string& sourceName, TfrxReportComponent* object,
                             std::string elementText)
{
    auto entry = std::make_unique<TSourceEntry>(TSourceEntry{sourceName, object, std::move(elementText)});
    if (const auto it = FAliases.find(alias); it != FAliases.end()) {
        FSourceNames[it->second] = std::move(entry);
        return;
    }
    FSourceNames.push_back(std::move(entry));
    FAliases.emplace(alias, FSourceNames.size() - 1);
}

// Halves down from kAliasSearchStart until a taken number is met, then counts
// up from there to the first free one: quick when the numbers of a prefix
// are taken from 1 without gaps, as they are when the store makes them.
std::string TfrxDictionary::MakeAlias(std::string_view prefix) const
{
    const auto taken = [&](long n) { return FAliases.contains(std::string(prefix) + std::to_string(n)); };
    long n = kAliasSearchStart;
    while (n > 1 && !taken(n))
        n /= 2;
    while (taken(n))
        ++n;
    return std::string(prefix) + std::to_string(n);
}

std::string TfrxDictionary::AddAliased(std::string_view prefix, const std::string& sourceName,
                                       TfrxReportComponent* object, std::string elementText)
{
    std::string alias = MakeAlias(prefix);
    AddName(alias, sourceName, object, std::move(elementText));
    return alias;
}

const TfrxDictionary::TSourceEntry* TfrxDictionary::Find(std::string_view alias) const
{
    const auto it = FAliases.find(alias);
    return it == FAliases.end() ? nullptr : FSourceNames[it->second].get();
}

TfrxReportComponent* TfrxDictionary::ObjectOf(std::string_view alias) const
{
    const TSourceEntry* entry = Find(alias);
    return entry ? entry->Object : nullptr;
}

std::string TfrxDictionary::SourceNameOf(std::string_view alias) const
{
    const TSourceEntry* entry = Find(alias);
    return entry ? entry->SourceName : std::string();
}

std::string AliasPrefix(const TfrxReportComponent& object)
{
    if (dynamic_cast<const TfrxBand*>(&object))
        return "b";
    const std::string stem = object.NameStem();
    return stem.empty() ? std::string() : LowerCase(stem.substr(0, 1));
}

} // namespace orv
