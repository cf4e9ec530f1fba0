// A PDF file put together object by object for tests that hand pieces of the
// writer (encryption, images) to PDF tools.
#pragma once

#include "pdf/PdfSecurity.h"
#include "platform/BinaryProperties.h"

#include <string>
#include <vector>

namespace orv::test {

class TinyPdf {
public:
    // Objects are numbered from 1 in the order they are added.
    int Add(const std::string& body)
    {
        FOffsets.push_back(FOut.size());
        FOut += std::to_string(FOffsets.size()) + " 0 obj\n" + body + "\nendobj\n";
        return static_cast<int>(FOffsets.size());
    }
    int AddStream(const std::string& dictionary, const std::string& data)
    {
        return Add("<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
                   "\nendstream");
    }
    int Next() const { return static_cast<int>(FOffsets.size()) + 1; }

    // The cross-reference table and the trailer: catalog 1, Info when not 0,
    // the file identifier and the encryption dictionary when there is one.
    std::string Finish(const std::string& fileId, int info = 0, const TPdfSecurity* security = nullptr)
    {
        const std::size_t xref = FOut.size();
        FOut += "xref\n0 " + std::to_string(FOffsets.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t at : FOffsets) {
            const std::string n = std::to_string(at);
            FOut += std::string(10 - n.size(), '0') + n + " 00000 n \n";
        }
        const std::string id = "<" + BinToHex(fileId) + ">";
        FOut += "trailer\n<<\n/Size " + std::to_string(FOffsets.size() + 1) + "\n/Root 1 0 R\n";
        if (info != 0)
            FOut += "/Info " + std::to_string(info) + " 0 R\n";
        FOut += "/ID [" + id + id + "]\n";
        if (security)
            for (const std::string& line : security->DictionaryLines())
                FOut += line + "\n";
        FOut += ">>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return FOut;
    }

private:
    std::string FOut = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> FOffsets;
};

} // namespace orv::test
