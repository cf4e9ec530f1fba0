// The JSON rows of report-tool render from any bytes: datasets or a clear error.
#include "FuzzSupport.h"
#include "data/JsonDataSet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::TComponent owner(nullptr);
    try {
        for (orv::TfrxJsonDataSet* ds : orv::ReadJsonDataSets(orv::fuzz::Text(data, size), &owner)) {
            ds->First();
            while (!ds->Eof())
                ds->Next();
        }
    } catch (const orv::Exception&) {
    }
    return 0;
}
