// The demo order prepared twice: by the job's data module over the demo
// database, and from templates/pedido-demo.json as report-tool render reads
// it. The JSON holds exactly the rows of the database, and both give the
// same pages.
#include "app/Config.h"
#include "app/DataModule.h"
#include "data/DBDataSet.h"
#include "data/JsonDataSet.h"
#include "model/ReportPreparation.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/PreviewPages.h"
#include "model/Report.h"
#include "platform/DateTimeFormat.h"
#include "platform/StringList.h"
#include "platform/Text.h"
#include "support/DemoDatabase.h"
#include "support/FileBytes.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace orv::test {
namespace {

using Json = nlohmann::ordered_json;

// The same JSON file is used twice below: first as the expected rows of the database run, then as
// the data the template is prepared over.
const std::string kDemoJson = ORVANTA_SOURCE_DIR "/templates/pedido-demo.json";
const std::string kTemplate = ORVANTA_SOURCE_DIR "/templates/pedido.xml";

// Formats a day count as ISO text. A whole number of days gives the date alone. Any fraction of a
// day adds hours, minutes and seconds. The decoded milliseconds are never printed.
std::string Iso(double days)
{
    int y, m, d, h, n, s, ms;
    DecodeDate(days, y, m, d);
    DecodeTime(days, h, n, s, ms);
    char text[32];
    // The exact comparison with floor picks the format, so a date-time falling on midnight prints
    // the same as a plain date.
    if (days == std::floor(days))
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", y, m, d, h, n, s);
    return text;
}

// Maps a report value onto the JSON form of render's data file. Null and Empty both become JSON
// null, and dates become ISO text. Both string kinds are converted from CP1252 to UTF-8. Integral
// values stay JSON integers, and every other kind reaches JSON as a double through VarToFloat.
Json ToJson(const Value& v)
{
    switch (v.Kind()) {
    case ValueKind::Null:
    case ValueKind::Empty:
        return nullptr;
    case ValueKind::Boolean:
        return v.AsBoolean();
    case ValueKind::DateTime:
        return Iso(v.AsDateTime().Days);
    case ValueKind::String:
    case ValueKind::WideString:
        return Cp1252ToUtf8(VarToStr(v));
    default:
        if (v.IsInteger())
            return v.IntegerValue();
        return VarToFloat(v);
    }
}

// Every row of a report dataset, as render's data file has it (pictures and
// other blobs left out).
Json Rows(TfrxDataSet& ds)
{
    // The field list is read once, so every row's keys come in the same order. ordered_json then
    // keeps that insertion order.
    TStringList fields;
    ds.GetFieldList(fields);
    Json rows = Json::array();
    // Walks from First until Eof, so the rows come in navigation order and the dataset is left at
    // its end.
    for (ds.First(); !ds.Eof(); ds.Next()) {
        Json row = Json::object();
        for (const std::string& f : fields.Lines())
            if (!ds.IsBlobField(f))
                row[Cp1252ToUtf8(f)] = ToJson(ds.Value(f));
        rows.push_back(row);
    }
    return rows;
}

// "Band@top" of every band on every page, "|" between pages.
std::vector<std::string> Layout(TfrxPreviewPages& pages)
{
    // Each page opens with a "|" entry. A band that moves to another page therefore changes the
    // list even if its top stays the same.
    std::vector<std::string> out;
    for (int i = 0; i < pages.Count(); ++i) {
        out.push_back("|");
        for (TfrxComponent* c : pages.PageAt(i)->Objects())
            if (!dynamic_cast<TfrxNullBand*>(c))
                out.push_back(c->Name() + "@" + std::to_string(static_cast<double>(c->Top())));
    }
    return out;
}

TEST(OrderPagesTest, TheDemoOrderFromTheDatabaseAndFromItsJsonGivesTheSamePages)
{
    DemoDatabaseCopy db;
    Json fromDatabase;
    std::vector<std::string> databasePages;
    {
        // JobParams is global, so it is cleared before the six parameters of order 77 are set.
        // This keeps values from another test out.
        JobParams.Clear();
        for (const auto& [name, value] :
             std::vector<std::pair<std::string, std::string>>{{"empresa", "1"},
                                                              {"proveedor", "P01"},
                                                              {"pedido", "77"},
                                                              {"tipodoc", "ctPedidoTradevo"},
                                                              {"formulario", "Pedido"},
                                                              {"usuario", "compras"}})
            JobParams.SetValue(name, value);
        // The data module lives only inside this block. Its pages and rows are copied out before
        // it goes, and the connection is closed first.
        TDM1 dm;
        db.SetUpEmbedded(dm.ZConnection);
        dm.Report->EngineOptions.NewSilentMode = simSilent;
        dm.PrintDocument();
        // The streamed Errors()[0] is only evaluated when the assertion fails, which is when the
        // list holds an entry.
        ASSERT_EQ(dm.Report->Errors().Count(), 0u) << dm.Report->Errors()[0];
        databasePages = Layout(dm.Report->PreviewPages());
        fromDatabase["Cabecera"] = Rows(*dm.dsPedido);
        fromDatabase["Detalle"] = Rows(*dm.dsPedidoDetalle);
        fromDatabase["Empresa"] = Rows(*dm.dsEmpresa);
        dm.ZConnection.Disconnect();
    }
    // The whole structure is compared, so the file must hold the three arrays Cabecera, Detalle
    // and Empresa with exactly these rows and keys.
    EXPECT_EQ(fromDatabase, Json::parse(ReadFileBytes(kDemoJson))) << fromDatabase.dump(2);

    // data owns the datasets read from the JSON and stays alive through preparation of the
    // template.
    TComponent data(nullptr);
    ReadJsonDataSets(ReadFileBytes(kDemoJson), &data);
    TfrxReport report(nullptr);
    report.EngineOptions.NewSilentMode = simSilent;
    report.LoadFromFile(kTemplate, true);
    ASSERT_TRUE(PrepareReport(report, true)) << testing::PrintToString(report.Errors().Lines());
    EXPECT_EQ(Layout(report.PreviewPages()), databasePages);
    // Each page adds a "|" entry, so more than three entries rules out two empty or near-empty
    // layouts passing as equal.
    EXPECT_GT(databasePages.size(), 3u);
    // Clears the prepared report while the datasets in data still exist.
    report.Clear();
}

} // namespace
} // namespace orv::test
