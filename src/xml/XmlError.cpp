/*
 * Builds the exception for a malformed text and turns its fault kind into words.
 */
#include "xml/XmlError.h"

#include "xml/XmlLimits.h"
#include "xml/XmlMessages.h"

#include <iterator>

namespace orv {

// Detail indexes FaultDetails by the enum value, so the table needs exactly one entry per fault.
static_assert(std::size(xmlmsg::FaultDetails) == static_cast<std::size_t>(XmlFault::TagTooLong) + 1,
              "one detail text per fault");

TfrxInvalidXMLException::TfrxInvalidXMLException(XmlFault fault, std::uint64_t offset)
    : Exception(xmlmsg::InvalidFileFormat), FFault(fault), FOffset(offset)
{
}

std::string TfrxInvalidXMLException::Detail() const
{
    std::string text = xmlmsg::FaultDetails[static_cast<int>(FFault)];
    // Only these two faults are about limits, so only they get the limit's number appended.
    if (FFault == XmlFault::TooDeep)
        text += " (" + std::to_string(kMaxXmlDepth) + " levels)";
    if (FFault == XmlFault::TagTooLong)
        text += " (" + std::to_string(kMaxXmlTagLength) + " bytes)";
    return text;
}

} // namespace orv
