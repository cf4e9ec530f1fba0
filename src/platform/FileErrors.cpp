/*
 * Builds the user-facing text for a failed file open, create or write: each public function picks
 * its message template, and Compose fills it with the file name and the C library's description of
 * the error code.
 */
#include "platform/FileErrors.h"

#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"

#include <cstring>

namespace orv {
namespace {

std::string Compose(const char* what, const std::string& fileName, int error)
{
    return FormatMessage(what, {fileName, std::strerror(error)});
}

} // namespace

std::string FileOpenErrorText(const std::string& fileName, int error)
{
    return Compose(platmsg::CannotOpenFile, fileName, error);
}

std::string FileCreateErrorText(const std::string& fileName, int error)
{
    return Compose(platmsg::CannotCreateFile, fileName, error);
}

std::string FileWriteErrorText(const std::string& fileName, int error)
{
    return Compose(platmsg::CannotWriteFile, fileName, error);
}

} // namespace orv
