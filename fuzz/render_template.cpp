// A template from any bytes prepared over a small fixed order and written as
// PDF into memory: what a template author's mistakes can reach.
#include "FuzzSupport.h"
#include "data/JsonDataSet.h"
#include "model/PreviewPages.h"
#include "model/ReportPreparation.h"
#include "pdf/PdfExport.h"
#include "platform/ByteSink.h"

#include <sstream>

namespace {

constexpr const char* kOrder =
    R"({"Cabecera": [{"PEDIDO": 77, "PROVEEDOR": "P01", "FECHA": "2024-03-15"}],
        "Detalle": [{"LINEA": 1, "DESCRIPCION": "Codo", "IMPORTE": 4.13}, {"LINEA": 2, "DESCRIPCION": "Tubo", "IMPORTE": 12.4}],
        "Empresa": [{"RAZONSOCIAL": "Suministros"}]})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    orv::fuzz::RegisterOnce();
    orv::TComponent rows(nullptr);
    const auto sets = orv::ReadJsonDataSets(kOrder, &rows);
    orv::TfrxReport report(nullptr);
    orv::fuzz::Quiet(report);
    // A script that never ends is stopped by the step limit; keep it short here.
    report.EngineOptions.MaxScriptSteps = 100000;
    std::istringstream in{std::string(orv::fuzz::Text(data, size))};
    try {
        report.LoadTemplateFromStream(in);
        for (orv::TfrxJsonDataSet* ds : sets)
            report.Datasets.AppendDataset(ds);
        if (orv::PrepareReport(report, true) && report.PreviewPages().Count() <= 20) {
            std::string pdf;
            orv::TStringSink sink(pdf);
            orv::TfrxPDFExport exporter(nullptr);
            exporter.ShowDialog = false;
            exporter.OutputStream = &sink;
            exporter.Sources = orv::TPdfSources::Deterministic();
            report.ExportDocument(&exporter);
        }
    } catch (const orv::Exception&) {
    }
    report.Clear();
    return 0;
}
