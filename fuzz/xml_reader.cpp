// The XML reader over any bytes: a document or its syntax error, nothing else.
#include "FuzzSupport.h"
#include "xml/XmlDocument.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in{std::string(orv::fuzz::Text(data, size))};
    orv::TfrxXMLDocument document;
    try {
        document.ReadFromStream(in);
    } catch (const orv::Exception&) {
    }
    return 0;
}
