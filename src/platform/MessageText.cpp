/*
 * Fills message templates by plain substitution and shortens long texts before a message quotes
 * them.
 */
#include "platform/MessageText.h"

namespace orv {

std::string FormatMessage(std::string_view messageTemplate, std::initializer_list<TMessageArg> args)
{
    std::string out;
    out.reserve(messageTemplate.size() + 32);
    auto arg = args.begin();
    for (std::size_t i = 0; i < messageTemplate.size(); ++i) {
        // '%s' and '%d' are treated alike, and '%' has no escape: "%%s" copies one '%' and then
        // substitutes.
        const bool directive = messageTemplate[i] == '%' && i + 1 < messageTemplate.size() &&
                               (messageTemplate[i + 1] == 's' || messageTemplate[i + 1] == 'd');
        // Arguments beyond the last directive are ignored.
        if (directive && arg != args.end()) {
            out += (arg++)->Text();
            ++i;
        } else {
            out += messageTemplate[i];
        }
    }
    return out;
}

std::string QuotedExcerpt(std::string_view text)
{
    if (text.size() <= kMaxQuotedLength)
        return std::string(text);
    std::string out(text.substr(0, kMaxQuotedLength));
    out += '\x85';
    return out;
}

} // namespace orv
