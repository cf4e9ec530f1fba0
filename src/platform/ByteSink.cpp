/*
 * Writes bytes to the wrapped stream and raises the stream write error when the stream reports
 * failure.
 */
#include "platform/ByteSink.h"

#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

namespace orv {

void TStreamSink::Write(std::string_view bytes)
{
    if (!FOut.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw Exception(platmsg::StreamWriteError);
}

} // namespace orv
