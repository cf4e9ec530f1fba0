// A report template from any bytes, plain XML or in the compressed
// container: loaded with its errors collected, never a crash.
#include "FuzzSupport.h"
#include "model/Compressor.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::fuzz::RegisterOnce();
    orv::TfrxGZipCompressor compressor(orv::TfrxCompressedDocument::Template);
    orv::TfrxReport report(nullptr);
    orv::fuzz::Quiet(report);
    std::istringstream in{std::string(orv::fuzz::Text(data, size))};
    try {
        report.LoadTemplateFromStream(in);
    } catch (const orv::Exception&) {
    }
    return 0;
}
