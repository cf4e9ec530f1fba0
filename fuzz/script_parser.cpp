// Scripts and expressions in every language: a syntax tree or a syntax
// error with its place. A first line "#language NAME" picks the language.
#include "FuzzSupport.h"
#include "script/ScriptLanguages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = orv::fuzz::Text(data, size);
    for (const char* rule : {"program", "expression"}) {
        try {
            orv::ParseScript(text, orv::kDefaultScriptLanguage, rule);
        } catch (const orv::Exception&) {
        }
    }
    return 0;
}
