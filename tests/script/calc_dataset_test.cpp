// Calc over the demo order's lines: the report dataset Detalle over the
// job's order lines query on a private copy of the demo database.
#include "model/Report.h"

#include "data/DBDataSet.h"
#include "platform/FormatSettings.h"
#include "platform/ZConnection.h"
#include "script/ExpressionCache.h"
#include "support/DemoDatabase.h"
#include "support/OrderQueries.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// Fixture wiring a report to the demo order's detail lines. It binds the query's parameters, names
// the dataset dsPedidoDetalle with user name Detalle (the name expressions use), aliases each
// field to itself, then appends and attaches the dataset.
class CalcDatasetTest : public testing::Test {
protected:
    CalcDatasetTest()
    {
        db.SetUpEmbedded(connection);
        zqPedidoDetalle.SetSQL(kPedidoDetalleSql);
        zqPedidoDetalle.ParamByName("EMPRESA").SetAsInteger(1);
        zqPedidoDetalle.ParamByName("PROVEEDOR").SetAsString("P01");
        zqPedidoDetalle.ParamByName("PEDIDO").SetAsInteger(77);
        dsPedidoDetalle.SetName("dsPedidoDetalle");
        dsPedidoDetalle.SetUserName("Detalle");
        dsPedidoDetalle.SetDataSet(&zqPedidoDetalle);
        for (const std::string& f : kDetalleFields)
            dsPedidoDetalle.FieldAliases.Add(f + "=" + f);
        report.Datasets.AppendDataset(&dsPedidoDetalle);
        // Errors recorded during Calc are prefixed with this object name, as in the unknown-field
        // test below.
        report.CurrentObjectName = "Memo1";
        // Attached only after the dataset is appended, so the report's datasets are live before
        // any Calc.
        report.Datasets.AttachAll();
    }
    // Runs before any member is destroyed, so the datasets are detached while the query and the
    // report still exist.
    ~CalcDatasetTest() override { report.Datasets.DetachAll(); }

    void GoToLine(int linea)
    {
        // Scans from the first record, comparing LINEA with VarSame, and stops on the first match.
        for (dsPedidoDetalle.First(); !dsPedidoDetalle.Eof(); dsPedidoDetalle.Next())
            if (VarSame(dsPedidoDetalle.Value("LINEA"), Value(linea)))
                return;
        // FAIL records a fatal failure and returns from this helper only, so the calling test goes
        // on from wherever the scan stopped.
        FAIL() << "no line " << linea;
    }

    // Prints the value's kind name, a blank and its text, so a check catches a wrong kind as well
    // as a wrong value.
    static std::string Shown(const Value& v) { return std::string(ValueKindName(v.Kind())) + " " + VarToStr(v); }

    ScopedFormatSettings spanish{"es_ES"};
    DemoDatabaseCopy db;
    TZConnection connection;
    TZQueryComponent zqPedidoDetalle{nullptr, connection};
    TfrxDBDataset dsPedidoDetalle{nullptr};
    TfrxReport report{nullptr};
};

TEST_F(CalcDatasetTest, FieldAndArithmeticOverEveryLine)
{
    int lines = 0;
    Value total(0.0);
    for (dsPedidoDetalle.First(); !dsPedidoDetalle.Eof(); dsPedidoDetalle.Next(), ++lines) {
        const Value importe = dsPedidoDetalle.Value("IMPORTE");
        // IMPORTE reads as a Double, which the later arithmetic checks depend on.
        ASSERT_EQ(importe.Kind(), ValueKind::Double);
        // The plain field reference is read without compiling anything.
        EXPECT_EQ(report.Calc("Detalle.\"IMPORTE\""), importe);
        EXPECT_EQ(report.Calc("<Detalle.\"IMPORTE\"> * 1.21"), Value(importe.AsDouble() * 1.21));
        const Value bruto = VarBinary(VarOp::Mul, dsPedidoDetalle.Value("CANTIDAD"), dsPedidoDetalle.Value("PRECIO"));
        // The lowercase detalle also resolves, so dataset names in brackets ignore case.
        EXPECT_EQ(report.Calc("<detalle.\"CANTIDAD\"> * <Detalle.\"PRECIO\">"), bruto);
        total = VarBinary(VarOp::Add, total, report.Calc("Detalle.\"IMPORTE\""));
    }
    // The query returns 30 lines, so at least 15 of them must have been visited.
    EXPECT_GE(lines, 15);
    GoToLine(1);
    EXPECT_EQ(Shown(report.Calc("Detalle.\"IMPORTE\"")), "Double 4,13");
    EXPECT_EQ(Shown(report.Calc("<Detalle.\"IMPORTE\"> * 1.21")), "Double 4,9973");
    // With the decimal comma, 4,13 × 1.21 = 4,9973, which FormatFloat rounds to 5,00. The three
    // compiled texts are the 1.21 product, the CANTIDAD × PRECIO product and this FormatFloat;
    // plain field references compile nothing.
    EXPECT_EQ(Shown(report.Calc("FormatFloat('#,##0.00', <Detalle.\"IMPORTE\"> * 1.21)")), "String 5,00");
    // Three expressions, each compiled once for all the lines.
    EXPECT_EQ(report.ExpressionCache().Compilations(), 3u);
    EXPECT_GT(total.AsDouble(), 0);
    EXPECT_EQ(report.Errors().Count(), 0u);
}

TEST_F(CalcDatasetTest, NullFieldsAreConvertedWhenTheReportAsks)
{
    // Null fields of a text, a number and a time stamp.
    const struct {
        int linea;
        const char* text;
        const char* converted;
    } cases[] = {
        {9, "Detalle.\"ARTICULO\"", "String "},
        {5, "Detalle.\"NUMEROMULTIPLOS\"", "Int32 0"},
        {9, "Detalle.\"FECHAHORMODIFICACION\"", "Int32 0"},
    };
    // With ConvertNulls on, a null text reads as an empty String, and a null number or time stamp
    // reads as Int32 0.
    for (const auto& c : cases) {
        GoToLine(c.linea);
        EXPECT_EQ(Shown(report.Calc(c.text)), c.converted) << c.text;
    }
    GoToLine(9);
    EXPECT_EQ(Shown(report.Calc("IIF(<Detalle.\"ARTICULO\"> = '', 'Portes', <Detalle.\"ARTICULO\">)")),
              "String Portes");
    GoToLine(1);
    EXPECT_EQ(Shown(report.Calc("IIF(<Detalle.\"ARTICULO\"> = '', 'Portes', <Detalle.\"ARTICULO\">)")),
              "String COD-CU-15");
    // With conversion off, the same fields read as Null.
    report.EngineOptions.ConvertNulls = false;
    for (const auto& c : cases) {
        GoToLine(c.linea);
        EXPECT_TRUE(report.Calc(c.text).IsNull()) << c.text;
    }
    EXPECT_EQ(report.Errors().Count(), 0u);
}

TEST_F(CalcDatasetTest, AnUnknownFieldReadsNullAndIsReported)
{
    // The first record is current, so the dataset is positioned even though the field is unknown.
    dsPedidoDetalle.First();
    // A field the dataset does not know counts as numeric: with ConvertNulls it reads 0.
    EXPECT_EQ(Shown(report.Calc("Detalle.\"NOEXISTE\"")), "Int32 0");
    report.EngineOptions.ConvertNulls = false;
    EXPECT_TRUE(report.Calc("Detalle.\"NOEXISTE\"").IsNull());
    // The unknown field was read twice, yet the error list holds a single entry.
    EXPECT_EQ(report.Errors().Lines(), std::vector<std::string>{"Memo1: Campo no encontrado: Detalle.\"NOEXISTE\""});
}

} // namespace
} // namespace orv::test
