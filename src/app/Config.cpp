/*
 * Holds the job's shared globals and the helpers that turn argument and INI text into settings.
 * Integers either convert or fall back to 0, or else raise; the locale comes from the INI key,
 * then the environment, then es_ES; and "-name value" arguments fill the parameter list. Each
 * helper reports through the `log` callback it is given.
 */
#include "app/Config.h"

#include "app/DataModule.h"
#include "app/JobMessages.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <algorithm>

namespace orv {
namespace {

// The ERP's own locale: the job's when nothing names another one we hold.
constexpr const char* kJobLocale = "es_ES";

} // namespace

TStringList JobParams;
bool LogEnabled = false;
std::int32_t ErrorFlag = 0;
std::string TemplateName;
std::unique_ptr<TDM1> DM1;

std::int32_t StrToIntSafe(std::string_view text)
{
    std::int32_t value = 0;
    return TryStrToInt(text, value) ? value : 0;
}

std::string JobLocaleName(std::string_view iniLocale, EnvironmentLookup lookup,
                          const std::function<void(const std::string&)>& log)
{
    // A locale that is named but unknown is logged and replaced by es_ES; the environment is not
    // consulted.
    if (!iniLocale.empty()) {
        if (FindFormatSettings(iniLocale))
            return std::string(iniLocale);
        log(msg::UnknownLocale + std::string(iniLocale));
        return kJobLocale;
    }
    const std::string environment = ProcessLocaleName(lookup);
    return FindFormatSettings(environment) ? environment : kJobLocale;
}

std::int32_t StrToIntStrict(std::string_view text)
{
    return StrToInt(text);
}

void ReadParameters(const std::vector<std::string>& args, TStringList& params,
                    const std::function<void(const std::string&)>& log)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.empty() || arg[0] != '-')
            continue;
        if (LowerCase(arg) == "-log")
            continue;
        std::string name = LowerCase(arg);
        // Every dash is removed, not just the first one: "-out-dir" becomes "outdir".
        name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
        // The next argument is taken even when it is another "-name": "-host -port 3055" gives
        // host "-port", and the loop then reads port = 3055.
        std::string value = i + 1 < args.size() ? Trim(args[i + 1]) : std::string();
        params.SetValue(name, value);
        log(std::string(msg::Parameter) + name + msg::ParameterSeparator + params.Values(name));
    }
}

} // namespace orv
