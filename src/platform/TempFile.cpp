/*
 * Picks a folder for temporary files and creates files there with no name left. mkstemp makes the
 * file, its name is unlinked at once, and the stream reaches the file through the descriptor's
 * /proc path.
 */
#include "platform/TempFile.h"

#include "platform/Exception.h"
#include "platform/FileErrors.h"
#include "platform/Paths.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

constexpr std::string_view kUniqueSuffix = "XXXXXX";
// The open descriptor as a path: the only way left to reach an unlinked file by name.
constexpr std::string_view kDescriptorFolder = "/proc/self/fd/";

} // namespace

std::string TempFolderOr(const std::string& preferred)
{
    if (!preferred.empty() && DirectoryExists(preferred))
        return IncludeTrailingPathDelimiter(preferred);
    std::error_code ec;
    const std::filesystem::path system = std::filesystem::temp_directory_path(ec);
    // When the system folder cannot be determined, /tmp is used.
    return IncludeTrailingPathDelimiter(ec ? std::string("/tmp") : system.string());
}

TempFile::TempFile(const std::string& folder, std::string_view prefix)
{
    std::string pattern = IncludeTrailingPathDelimiter(folder) + std::string(prefix) + std::string(kUniqueSuffix);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        throw Exception(FileCreateErrorText(pattern, errno));
    FFileName = name.data();
    ::unlink(FFileName.c_str());
    // std::fstream cannot take over a descriptor, so it opens the file again by its /proc path.
    // Both stay open until the destructor closes them.
    FStream.open(std::string(kDescriptorFolder) + std::to_string(fd), std::ios::in | std::ios::out | std::ios::binary);
    if (!FStream.is_open()) {
        // errno is saved before close can change it.
        const int openError = errno;
        ::close(fd);
        throw Exception(FileCreateErrorText(FFileName, openError));
    }
    FDescriptor = fd;
}

TempFile::~TempFile()
{
    FStream.close();
    ::close(FDescriptor);
}

} // namespace orv
