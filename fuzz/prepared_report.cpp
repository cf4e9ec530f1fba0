// A prepared report document from any bytes: read, and every page rebuilt.
#include "FuzzSupport.h"
#include "model/Compressor.h"
#include "model/PreviewPages.h"

#include <sstream>

// Only the library's own Exception type is caught, as the expected outcome of bad bytes; any other
// exception escapes the target.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::fuzz::RegisterOnce();
    orv::TfrxGZipCompressor compressor(orv::TfrxCompressedDocument::PreparedReport);
    orv::TfrxReport report(nullptr);
    orv::fuzz::Quiet(report);
    std::istringstream in{std::string(orv::fuzz::Text(data, size))};
    try {
        orv::TfrxPreviewPages& pages = report.PreviewPages();
        // Pages are rebuilt only after a successful read, and at most the first 50, so one input
        // cannot run long on a huge page count.
        if (pages.ReadPreparedStream(in))
            for (int i = 0; i < pages.Count() && i < 50; ++i)
                pages.PageAt(i);
    } catch (const orv::Exception&) {
    }
    return 0;
}
