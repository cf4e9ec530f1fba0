/*
 * Buffers writes and flushes them into a temporary file made beside the target, and Commit
 * flushes, closes and renames that file over the target. FDescriptor at -1 marks the object
 * finished, either after Commit or after a failure. From then on Write and Commit fail, and the
 * destructor removes the temporary file only while the descriptor is still open.
 */
#include "platform/ReplacingFile.h"

#include "platform/Exception.h"
#include "platform/FileErrors.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace orv {
namespace {

constexpr std::size_t kBufferSize = 1 << 16;

// The permissions a file created the ordinary way would get.
mode_t CreationMode()
{
    // The mask can only be read by setting it, so it is set to 0 and then restored. For example, a
    // mask of 022 gives 0666 & ~022 = 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

TReplacingFile::TReplacingFile(std::string target) : FTarget(std::move(target))
{
    std::vector<char> name(FTarget.begin(), FTarget.end());
    for (char c : std::string(".XXXXXX"))
        name.push_back(c);
    name.push_back('\0');
    FDescriptor = ::mkstemp(name.data());
    if (FDescriptor < 0)
        throw Exception(FileCreateErrorText(FTarget, errno));
    FTemporary = name.data();
    ::fchmod(FDescriptor, CreationMode());
    FBuffer.reserve(kBufferSize);
}

TReplacingFile::~TReplacingFile()
{
    if (FDescriptor >= 0) {
        ::close(FDescriptor);
        ::unlink(FTemporary.c_str());
    }
}

void TReplacingFile::Fail(int error)
{
    ::close(FDescriptor);
    ::unlink(FTemporary.c_str());
    FDescriptor = -1;
    throw Exception(FileWriteErrorText(FTarget, error));
}

void TReplacingFile::Flush()
{
    std::size_t done = 0;
    while (done < FBuffer.size()) {
        const ssize_t n = ::write(FDescriptor, FBuffer.data() + done, FBuffer.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes would make this loop spin forever, so it is reported as a full
        // device.
        if (n <= 0)
            Fail(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    FBuffer.clear();
}

void TReplacingFile::Write(std::string_view bytes)
{
    if (FDescriptor < 0)
        throw Exception(FileWriteErrorText(FTarget, EBADF));
    if (FBuffer.size() + bytes.size() > kBufferSize)
        Flush();
    if (bytes.size() >= kBufferSize) {
        FBuffer.assign(bytes);
        Flush();
        return;
    }
    FBuffer.append(bytes);
}

void TReplacingFile::Commit()
{
    if (FDescriptor < 0)
        throw Exception(FileWriteErrorText(FTarget, EBADF));
    Flush();
    const int descriptor = FDescriptor;
    // The descriptor is marked closed before close and rename, so the destructor neither closes it
    // again nor unlinks the renamed file. A failed close skips the rename, and errno is then the
    // one close set.
    FDescriptor = -1;
    if (::close(descriptor) != 0 || std::rename(FTemporary.c_str(), FTarget.c_str()) != 0) {
        const int error = errno;
        ::unlink(FTemporary.c_str());
        throw Exception(FileWriteErrorText(FTarget, error));
    }
}

} // namespace orv
