// The fixed texts of prepared pages: why a prepared report document cannot
// be read, and what goes wrong in the store and its picture cache.
#pragma once

namespace orv::msg {

// Reading a prepared report document (formats for FormatMessage).
inline constexpr const char* NotAPreparedReport =
    "Not a prepared report: the root element is '%s', not 'preparedreport'";
inline constexpr const char* PreparedSourceNotAPage = "Source page %s is '%s', not a report page";
inline constexpr const char* PreparedSourceNameMalformed =
    "Dictionary entry '%s' has the source name '%s', not Page<index>.<object name>";
inline constexpr const char* PreparedSourcePageMissing =
    "Dictionary entry '%s' refers to template page %s, but the document holds %s template pages";
inline constexpr const char* PreparedSourceObjectMissing =
    "Dictionary entry '%s' names %s, which template page %s lacks";
inline constexpr const char* PreparedPageTemplateMissing =
    "Page %s ('%s') refers to template page %s, but the document holds %s template pages";
inline constexpr const char* PreparedPageNotAPage =
    "Page %s is '%s', neither a template page reference nor a report page";
inline constexpr const char* PreparedUnknownAlias =
    "Page %s holds '%s', which is neither an alias of the dictionary nor a registered class";

// The store while it is written.
inline constexpr const char* NoCurrentPreparedPage = "There is no current prepared page to place a band on";

// The picture cache.
inline constexpr const char* PictureCacheBadData = "Picture %s of the picture cache is not hexadecimal data";
inline constexpr const char* PictureCacheWriteError = "The picture cache cannot be written";
inline constexpr const char* PictureCacheReadError = "The picture cache cannot be read";

} // namespace orv::msg
