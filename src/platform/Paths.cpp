/*
 * Path helpers. Name edits work on strings around PathDelim, and the file-system queries answer
 * false on errors instead of throwing. ExecutablePath is the one that throws.
 */
#include "platform/Paths.h"

#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"

#include <filesystem>
#include <system_error>

namespace orv {

std::string ExecutablePath()
{
    std::error_code ec;
    // /proc/self/exe links to the running program's file, so its target is the executable's path.
    std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw Exception(FormatMessage(platmsg::ExecutablePathUnknown, {ec.message()}));
    return p.string();
}

std::string ChangeFileExt(std::string_view fileName, std::string_view extension)
{
    std::size_t slash = fileName.rfind(PathDelim);
    std::size_t dot = fileName.rfind('.');
    // A dot before the last delimiter belongs to a directory, so the extension is added rather
    // than replaced. With '/' as delimiter, "dir.v1/report" and ".pdf" give "dir.v1/report.pdf",
    // while "a/b.txt" gives "a/b.pdf".
    std::size_t stem =
        (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) ? fileName.size() : dot;
    return std::string(fileName.substr(0, stem)) + std::string(extension);
}

std::string ExtractFilePath(std::string_view fileName)
{
    std::size_t slash = fileName.rfind(PathDelim);
    // The delimiter is kept, so "a/b.txt" gives "a/"; a bare name gives an empty string.
    return slash == std::string_view::npos ? std::string() : std::string(fileName.substr(0, slash + 1));
}

std::string IncludeTrailingPathDelimiter(std::string_view path)
{
    std::string out(path);
    // An empty path becomes the delimiter alone.
    if (out.empty() || out.back() != PathDelim)
        out += PathDelim;
    return out;
}

bool FileExists(const std::string& fileName)
{
    std::error_code ec;
    // With the error_code overload, a missing or unreadable path gives false rather than an
    // exception.
    return std::filesystem::is_regular_file(fileName, ec);
}

bool DirectoryExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

bool ForceDirectories(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The check confirms that a directory stands at the path after any error-free call.
    return !ec && DirectoryExists(path);
}

} // namespace orv
