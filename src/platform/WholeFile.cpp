/*
 * Reads and writes whole files. WriteFileWhole streams the caller's content into a sibling file
 * with a suffix, and renames it over the target only after the stream has closed without error, so
 * the target holds either the old content or the new. ReadFileWhole reads through a POSIX
 * descriptor into one string, and grows it when the file yields more than its reported size.
 */
#include "platform/WholeFile.h"

#include "platform/Exception.h"
#include "platform/FileErrors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <string_view>

namespace orv {
namespace {

constexpr std::string_view kPartialSuffix = ".partial";

} // namespace

void WriteFileWhole(const std::string& fileName, const std::function<void(std::ostream&)>& write)
{
    // For "a.cfg" the content first goes to "a.cfg.partial"; a partial file left from before is
    // truncated.
    const std::string partial = fileName + std::string(kPartialSuffix);
    try {
        {
            std::ofstream file(partial, std::ios::binary | std::ios::trunc);
            if (!file.is_open())
                throw Exception(FileCreateErrorText(partial, errno));
            write(file);
            // Closing flushes the buffer, so a failed final write only shows in the stream state
            // checked next.
            file.close();
            if (!file)
                throw Exception(FileWriteErrorText(partial, errno));
        }
        if (std::rename(partial.c_str(), fileName.c_str()) != 0)
            throw Exception(FileCreateErrorText(fileName, errno));
    } catch (...) {
        // The result of remove is ignored, since the partial file may never have been created; the
        // original exception is rethrown.
        std::remove(partial.c_str());
        throw;
    }
}

std::string ReadFileWhole(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Exception(FileOpenErrorText(fileName, errno));
    struct Closer {
        int fd;
        // Closes the descriptor on every path out, including each throw below.
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw Exception(FileOpenErrorText(fileName, errno));
    // One byte more than the size, so that the read which meets the end needs no growth.
    std::string bytes(info.st_size > 0 ? static_cast<std::size_t>(info.st_size) + 1 : 1, '\0');
    std::size_t done = 0;
    // A file whose size is not known beforehand (a pipe) is read until its end.
    for (;;) {
        if (done == bytes.size())
            bytes.resize(done + (done < 65536 ? 65536 : done));
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw Exception(FileOpenErrorText(fileName, errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    // Trims the spare byte and any unused growth, so the result holds exactly the bytes read.
    bytes.resize(done);
    return bytes;
}

} // namespace orv
