// The aliases of prepared pages: each template object copied for output goes
// by a short alias ("m1", "b3") that placed objects carry as their element
// name, standing for its source name ("Page0.Memo1"), its copy and the copy's
// full element text, which a placed object's differences complete.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TfrxReportComponent;

class TfrxDictionary {
public:
    struct TSourceEntry {
        std::string SourceName;      // "Page" + template page index + "." + object name
        TfrxReportComponent* Object; // the template object's copy, owned by its page copy
        std::string ElementText;     // class name and attribute text of the copy
    };

    void Clear();
    // Adds or replaces the entry of Alias.
    void AddName(const std::string& alias, const std::string& sourceName, TfrxReportComponent* object,
                 std::string elementText = {});
    // The first free alias of the prefix (see the .cpp for the search).
    std::string MakeAlias(std::string_view prefix) const;
    // MakeAlias, then AddName; returns the alias.
    std::string AddAliased(std::string_view prefix, const std::string& sourceName, TfrxReportComponent* object,
                           std::string elementText = {});

    bool HasAlias(std::string_view alias) const { return Find(alias) != nullptr; }
    // None when the alias is not in the dictionary.
    TfrxReportComponent* ObjectOf(std::string_view alias) const;
    std::string SourceNameOf(std::string_view alias) const;
    const TSourceEntry* Find(std::string_view alias) const;
    // The aliases in their sorted order, each with its entry.
    const std::map<std::string, std::size_t, std::less<>>& Aliases() const { return FAliases; }
    const TSourceEntry& Entry(std::size_t index) const { return *FSourceNames[index]; }
    std::size_t Count() const { return FAliases.size(); }

private:
    std::map<std::string, std::size_t, std::less<>> FAliases; // alias -> index into FSourceNames
    std::vector<std::unique_ptr<TSourceEntry>> FSourceNames;
};

// The alias prefix of an object: "b" for bands, otherwise the first letter of
// its name stem in lower case.
std::string AliasPrefix(const TfrxReportComponent& object);

} // namespace orv
