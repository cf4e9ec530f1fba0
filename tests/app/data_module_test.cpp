// The data module as it is created: connection settings, query statements,
// report datasets, the report's stored design and the PDF exporter.
#include "app/DataModule.h"
#include "data/DBDataSet.h"
#include "data/DataSources.h"
#include "model/Modules.h"
#include "model/Bands.h"
#include "model/Pages.h"
#include "model/Report.h"
#include "model/Views.h"
#include "pdf/PdfExport.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <sstream>

namespace orv {
namespace {

// Joins the lines with CR LF and no trailing break, matching the shape of SQL() for a statement of
// several lines.
std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* l : lines)
        text += (text.empty() ? "" : "\r\n") + std::string(l);
    return text;
}

TEST(DataModuleTest, QueriesCarryTheirStatementsByteForByte)
{
    TDM1 dm;
    // The comparison is byte for byte, so the double spaces, trailing blanks and "T1. PEDIDO" must
    // stay exactly as written.
    EXPECT_EQ(
        dm.zqPedido->SQL(),
        Lines({"SELECT T1.*,", "T2.NOMBRE AS CLIENTENOMBRE, T2.RAZONSOCIAL AS CLIENTERAZONSOCIAL,",
               "T2.SIGLA AS CLIENTESIGLA, T2.DOMICILIO AS CLIENTEDOMICILIO,",
               "T2.NUMERO AS CLIENTENUMERO, T2.ESCALERA AS CLIENTEESCALERA,",
               "T2.PISO AS CLIENTEPISO, T2.PUERTA AS CLIENTEPUERTA, T2.MANO AS CLIENTEMANO,",
               "T2.CODIGOPOSTAL AS CLIENTECODIGOPOSTAL, T2.POBLACION AS CLIENTEPOBLACION,",
               "T2.PROVINCIA AS CLIENTEPROVINCIA, T2.PAIS AS CLIENTEPAIS, T2.NIF AS CLIENTENIF", "FROM APKPEDIDOS T1",
               "LEFT JOIN CLIENTES T2 ON T1.EMPRESA = T2.EMPRESA AND T1.CLIENTE = T2.CLIENTE AND T1.OBRA = "
               "T2.OBRA  ",
               "WHERE T1.EMPRESA = :EMPRESA AND", "T1.PROVEEDOR = :PROVEEDOR  AND T1. PEDIDO = :PEDIDO"}));
    EXPECT_EQ(dm.zqPedidoDetalle->SQL(),
              Lines({"SELECT T1.* , T2.DESCRIPCION", "FROM APKPEDIDODETALLE T1",
                     "LEFT JOIN ARTICULOS T2 ON T1.EMPRESA = T2.EMPRESA AND T1.ARTICULO = T2.ARTICULO",
                     "WHERE T1.EMPRESA = :EMPRESA AND ", "T1.PROVEEDOR = :PROVEEDOR  AND ", "T1.PEDIDO = :PEDIDO"}));
    EXPECT_EQ(dm.zqEmpresa->SQL(), "SELECT * FROM SISTEMAEMPRESAS WHERE EMPRESA = :EMPRESA");
    // The module starts disconnected, with the same protocol and port the connection tests expect
    // as defaults.
    EXPECT_FALSE(dm.ZConnection.Connected());
    EXPECT_EQ(dm.ZConnection.Protocol(), "firebird-3.0");
    EXPECT_EQ(dm.ZConnection.Port(), 3055);
}

TEST(DataModuleTest, ReportDatasetsOverTheQueries)
{
    TDM1 dm;
    // Each report dataset wraps one query. The alias count is the number of field entries, and
    // every alias maps a field to its own name.
    const struct {
        TfrxDBDataset* ds;
        const char* userName;
        TZQueryComponent* source;
        std::size_t aliases;
    } cases[] = {{dm.dsPedido, "Cabecera", dm.zqPedido, 32},
                 {dm.dsPedidoDetalle, "Detalle", dm.zqPedidoDetalle, 34},
                 {dm.dsEmpresa, "Empresa", dm.zqEmpresa, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userName);
        EXPECT_EQ(c.ds->UserName(), c.userName);
        EXPECT_EQ(c.ds->DataSet(), c.source);
        EXPECT_EQ(c.ds->FieldAliases.Count(), c.aliases);
        for (std::size_t i = 0; i < c.ds->FieldAliases.Count(); ++i)
            EXPECT_EQ(c.ds->FieldAliases.Names(i), c.ds->FieldAliases.ValueFromIndex(i));
        EXPECT_FALSE(c.ds->CloseDataSource);
        EXPECT_FALSE(c.ds->BCDToCurrency);
    }
    // Spot-checks position: FECHA sits at index 3, and DESCRIPCION is the last of the detail's 34
    // aliases.
    EXPECT_EQ(dm.dsPedido->FieldAliases[3], "FECHA=FECHA");
    EXPECT_EQ(dm.dsPedidoDetalle->FieldAliases[33], "DESCRIPCION=DESCRIPCION");
}

// A template may name the module's datasets with the module's name.
TEST(DataModuleTest, TemplatesReachItsDatasetsThroughItsName)
{
    TDM1 dm;
    // Finding the module as "dm1" while the template says "DM1." shows that module names match
    // regardless of letter case.
    EXPECT_EQ(FindModule("dm1"), &dm);
    std::istringstream in(
        "<?xml version=\"1.0\"?><TfrxReport><TfrxReportPage Name=\"Page1\">"
        "<TfrxMasterData Name=\"MasterData1\" DataSet=\"DM1.dsPedidoDetalle\"/></TfrxReportPage></TfrxReport>");
    dm.Report->LoadTemplateFromStream(in);
    const auto* band = static_cast<TfrxMasterData*>(dm.Report->FindObject("MasterData1"));
    ASSERT_NE(band, nullptr);
    // The band's DataSet resolves to the module's own dataset object, compared by pointer.
    EXPECT_EQ(band->DataSet(), dm.dsPedidoDetalle);
}

TEST(DataModuleTest, StoredReportPrintsTheNoDocumentPage)
{
    TDM1 dm;
    TfrxReport& r = *dm.Report;
    EXPECT_EQ(r.Version(), "5.1.12");
    EXPECT_FALSE(r.DotMatrixReport);
    EXPECT_EQ(r.ScriptLanguage, "PascalScript");
    EXPECT_EQ(r.ScriptText.Lines(), (std::vector<std::string>{"begin", "", "end."}));
    EXPECT_EQ(r.PrintOptions.Printer, "Por defecto");
    EXPECT_EQ(r.PrintOptions.PrintOnSheet, 0);
    EXPECT_EQ(r.ReportOptions.Name, "Orvanta m\xF3vil");
    EXPECT_EQ(r.EngineOptions.NewSilentMode, simMessageBoxes);
    // Three datasets, in the order Cabecera, Detalle, Empresa.
    ASSERT_EQ(r.Datasets.Count(), 3u);
    EXPECT_EQ(r.Datasets[0].DataSetName(), "Cabecera");
    EXPECT_EQ(r.Datasets[1].DataSetName(), "Detalle");
    EXPECT_EQ(r.Datasets[2].DataSetName(), "Empresa");

    auto* data = dynamic_cast<TfrxDataPage*>(r.FindObject("Data"));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Width(), 1000);
    auto* page = dynamic_cast<TfrxReportPage*>(r.FindObject("Page1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PaperSize(), 9);
    EXPECT_EQ(page->PaperWidth(), 210);
    EXPECT_EQ(page->PaperHeight(), 297);
    // Only the sum of the four margins is checked, not each one.
    EXPECT_EQ(page->LeftMargin + page->RightMargin + page->TopMargin + page->BottomMargin, 40);

    auto* memo = dynamic_cast<TfrxMemoView*>(r.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Parent(), page);
    EXPECT_EQ(memo->Memo.Lines(), std::vector<std::u16string>{u"NO HAY DOCUMENTO SELECCIONADO"});
    // Positions are compared exactly as long doubles, so any rounding in the stored design would
    // show here.
    EXPECT_EQ(memo->Left(), 142.5L);
    EXPECT_EQ(memo->Top(), 120.83333334L);
    EXPECT_EQ(memo->Width(), 440.83333333L);
    EXPECT_EQ(memo->Height(), 77.5L);
    EXPECT_EQ(memo->Font().Name(), "Consolas");
    EXPECT_EQ(memo->Font().Height(), -29);
    EXPECT_EQ(memo->Font().Color(), 255);
    EXPECT_FALSE(memo->ParentFont());
    EXPECT_EQ(memo->HAlign, haCenter);
    EXPECT_EQ(memo->VAlign, vaCenter);
}

TEST(DataModuleTest, ComponentsInTheirStoredOrder)
{
    TDM1 dm;
    std::vector<std::string> names;
    // Components() keeps the stored order rather than sorting, so datasets and queries interleave
    // as listed.
    for (const TComponent* c : dm.Components())
        names.push_back(c->Name());
    const std::vector<std::string> expected{
        "PDFExport",          "Report",          "frxBarCodeObject1", "frxRichObject1",      "frxGradientObject1",
        "frxCheckBoxObject1", "frxCrossObject1", "frxOLEObject1",     "frxDotMatrixExport1", "frxGZipCompressor1",
        "frxDesigner1",       "JPEGExport",      "dsPedido",          "dsPedidoDetalle",     "zqPedido",
        "zqPedidoDetalle",    "dsEmpresa",       "zqEmpresa"};
    EXPECT_EQ(names, expected);
}

TEST(DataModuleTest, PdfExporterSettings)
{
    TDM1 dm;
    const TfrxPDFExport& e = *dm.PDFExport;
    EXPECT_FALSE(e.ShowDialog || e.ShowProgress || e.OverwritePrompt || e.DataOnly);
    EXPECT_TRUE(e.UseFileCache && e.EmbeddedFonts && e.HTMLTags && e.Compressed);
    EXPECT_FALSE(e.PrintOptimized || e.Outline || e.Background);
    EXPECT_EQ(e.Quality, 95);
    EXPECT_EQ(e.Author, u"Orvanta");
    EXPECT_EQ(e.Subject, u"Orvanta PDF export");
    // Only the number of protection flags is checked, not which flags they are.
    EXPECT_EQ(e.ProtectionFlags.size(), 4u);
    EXPECT_FALSE(e.HideToolbar || e.HideMenubar || e.HideWindowUI || e.FitWindow || e.CenterWindow || e.PrintScaling);
    EXPECT_TRUE(e.UserPassword.empty() && e.OwnerPassword.empty());
}

// Sets environment variables for its lifetime and puts the old values back.
class ScopedEnvironment {
public:
    // Each variable's old value, or nullopt when it was unset, is saved before it is changed; a
    // null value unsets the variable.
    explicit ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
    {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            FSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                setenv(name, value, 1);
            else
                unsetenv(name);
        }
    }
    // Puts back every saved value and unsets the variables that were unset before.
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : FSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

private:
    // Names and values are copied into strings because a later setenv may overwrite the text that
    // getenv returned.
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

struct LocaleCase {
    const char* label;
    const char* lang;
    const char* iniLocale;
    const char* printed;
};

// A bare C environment must not turn the ERP's Spanish order into English.
TEST(DataModuleTest, MemosFormatByTheJobsLocaleWhileTheModuleLives)
{
    // Taken before any module exists, so the check after each case proves the module restores the
    // process-wide settings when it is destroyed.
    const char outer = ProcessFormatSettings().DecimalSeparator;
    const LocaleCase cases[] = {
        {"LANG=C", "C", "", "1.234,50 05/03/2024"},
        {"LANG=en_US.UTF-8", "en_US.UTF-8", "", "1,234.50 3/5/2024"},
        {"locale=en_US in the INI over a Spanish environment", "es_ES.UTF-8", "en_US", "1,234.50 3/5/2024"},
    };
    for (const LocaleCase& c : cases) {
        // LC_ALL, LC_NUMERIC and LC_TIME are cleared because they take precedence over LANG, which
        // leaves LANG as the only environment input.
        const ScopedEnvironment env{
            {"LC_ALL", nullptr}, {"LC_NUMERIC", nullptr}, {"LC_TIME", nullptr}, {"LANG", c.lang}};
        {
            TDM1 dm;
            // An empty INI value leaves the choice to the environment; a bare C environment still
            // gives Spanish formatting.
            dm.UseLocale(c.iniLocale);
            auto* memo = dynamic_cast<TfrxMemoView*>(dm.Report->FindObject("Memo1"));
            ASSERT_NE(memo, nullptr);
            // FetchData evaluates the bracketed expressions, so grouping and date order follow the
            // locale: 1.234,50 05/03/2024 for es_ES, but 1,234.50 3/5/2024 for en_US.
            memo->SetText(u"[FormatFloat('#,##0.00', 1234.5)] [EncodeDate(2024, 3, 5)]");
            memo->FetchData();
            // The expected text is written as Windows-1252 bytes and converted to UTF-16 to match
            // the memo's lines.
            EXPECT_EQ(memo->Memo.Lines(), std::vector<std::u16string>{Cp1252ToUtf16(c.printed)}) << c.label;
        }
        EXPECT_EQ(ProcessFormatSettings().DecimalSeparator, outer) << c.label;
    }
}

} // namespace
} // namespace orv
