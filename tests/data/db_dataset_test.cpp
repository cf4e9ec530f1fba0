// Report datasets over the job's three order queries on a private copy of the
// demo database: field lists in alias order, values, display texts,
// navigation, ranges, attachment to the source, blobs.
#include "data/DBDataSet.h"

#include "core/WideStrings.h"
#include "model/Report.h"
#include "platform/DateTimeFormat.h"
#include "platform/Exception.h"
#include "platform/FormatSettings.h"
#include "platform/Text.h"
#include "platform/ZConnection.h"
#include "support/DemoDatabase.h"
#include "support/OrderQueries.h"

#include <gtest/gtest.h>

#include <sstream>

namespace orv::test {
namespace {

// Every line of the job's alias lists maps a field to the same name.
void AliasEachField(TfrxDBDataset& ds, const std::vector<std::string>& fields)
{
    // Each entry has the form field=alias. Mapping every field to itself keeps the names but still
    // gives the dataset an alias list, so its field list follows the job's order.
    for (const std::string& f : fields)
        ds.FieldAliases.Add(f + "=" + f);
}

// Returns the names in the order that GetFieldList writes them. With aliases, that is the order of
// the alias list.
std::vector<std::string> FieldList(TfrxDataSet& ds)
{
    TStringList list;
    ds.GetFieldList(list);
    return list.Lines();
}

// Counts the calls of a source handler; its type tells it apart from the
// handlers a dataset puts in its place.
struct CallCounter {
    // Points at a counter owned by the test. The counter must outlive every source handler that
    // holds this functor.
    int* calls;
    void operator()(TZQuery&) const { ++*calls; }
};

// Each test gets a fresh fixture: a private database copy, three queries on one connection, and
// three datasets registered with the report. Members are built in declaration order and destroyed
// in reverse. So the format settings outlive everything, the connection outlives the queries, and
// the queries outlive the datasets and the report that refer to them.
class DBDatasetTest : public testing::Test {
protected:
    // The connection is set up before any SQL is given. The parameters are set before the datasets
    // are bound. Only the header and lines datasets get alias lists, so the company dataset lists
    // every column of its query.
    DBDatasetTest()
    {
        db.SetUpEmbedded(connection);
        zqPedido.SetSQL(kPedidoSql);
        zqPedidoDetalle.SetSQL(kPedidoDetalleSql);
        zqEmpresa.SetSQL(kEmpresaSql);
        SetOrder(77);
        // The company query takes only the company key; the order key belongs to the header and
        // lines queries.
        zqEmpresa.ParamByName("EMPRESA").SetAsInteger(1);
        Bind(dsPedido, "dsPedido", "Cabecera", zqPedido);
        Bind(dsPedidoDetalle, "dsPedidoDetalle", "Detalle", zqPedidoDetalle);
        Bind(dsEmpresa, "dsEmpresa", "Empresa", zqEmpresa);
        AliasEachField(dsPedido, kCabeceraFields);
        AliasEachField(dsPedidoDetalle, kDetalleFields);
        // Errors raised while reading fields are prefixed with this object name, as in "Memo1:
        // Campo no encontrado: ...".
        report.CurrentObjectName = "Memo1";
    }

    // Sets the same key on the header and lines queries. Tests call it before attaching, for
    // example with 999 to get empty results.
    void SetOrder(std::int64_t pedido)
    {
        for (TZQuery* q : {static_cast<TZQuery*>(&zqPedido), static_cast<TZQuery*>(&zqPedidoDetalle)}) {
            q->ParamByName("EMPRESA").SetAsInteger(1);
            q->ParamByName("PROVEEDOR").SetAsString("P01");
            q->ParamByName("PEDIDO").SetAsInteger(pedido);
        }
    }

    // The user name is the one that field errors quote, as in Cabecera."FIELD". Appending to
    // report.Datasets is what lets AttachAll, DetachAll and the report's error list reach the
    // dataset.
    void Bind(TfrxDBDataset& ds, const char* name, const char* userName, TZQueryComponent& q)
    {
        ds.SetName(name);
        ds.SetUserName(userName);
        ds.SetDataSet(&q);
        report.Datasets.AppendDataset(&ds);
    }

    // Moves the lines dataset to the order line of that number.
    void GoToLine(int linea)
    {
        // Scans from the first record and stops at the first line whose LINEA equals the number,
        // compared as a 32-bit integer. FAIL() returns only from this helper, so the calling test
        // goes on after the failure is recorded.
        for (dsPedidoDetalle.First(); !dsPedidoDetalle.Eof(); dsPedidoDetalle.Next())
            if (dsPedidoDetalle.Value("LINEA") == Value(std::int32_t(linea)))
                return;
        FAIL() << "no line " << linea;
    }

    // Spanish settings give the comma decimals and day/month/year dates seen in the display texts.
    // Declared first, they stay in force until every other member is destroyed.
    ScopedFormatSettings spanish{"es_ES"};
    DemoDatabaseCopy db;
    TZConnection connection;
    TZQueryComponent zqPedido{nullptr, connection};
    TZQueryComponent zqPedidoDetalle{nullptr, connection};
    TZQueryComponent zqEmpresa{nullptr, connection};
    TfrxDBDataset dsPedido{nullptr};
    TfrxDBDataset dsPedidoDetalle{nullptr};
    TfrxDBDataset dsEmpresa{nullptr};
    // The datasets are registered in the constructor, so they exist before the report's list
    // refers to them.
    TfrxReport report{nullptr};
};

TEST_F(DBDatasetTest, FieldListsFollowTheAliasesOrEveryColumnWithoutThem)
{
    // Attaches every registered dataset before reading. DetachAll at the end gives the sources
    // back.
    report.Datasets.AttachAll();
    // The company dataset has no alias list, so its fields are all the columns in query order.
    const std::vector<std::string> empresaFields = {
        "EMPRESA",       "NOMBRE",    "RAZONSOCIAL", "NIF",      "SIGLA", "DOMICILIO", "NUMERO", "CODIGOPOSTAL",
        "POBLACION",     "PROVINCIA", "PAIS",        "TELEFONO", "FAX",   "EMAIL",     "WEB",    "REGISTROMERCANTIL",
        "CAPITALSOCIAL", "LOGO",      "FECHAHORALTA"};
    // The case holds references, so the loop reads the fixture's own datasets and lists rather
    // than copies.
    struct ListCase {
        TfrxDBDataset& ds;
        const std::vector<std::string>& fields;
    };
    for (const ListCase& c : {ListCase{dsPedido, kCabeceraFields}, ListCase{dsPedidoDetalle, kDetalleFields},
                              ListCase{dsEmpresa, empresaFields}}) {
        c.ds.First();
        EXPECT_EQ(FieldList(c.ds), c.fields) << c.ds.UserName();
        EXPECT_EQ(c.ds.FieldsCount(), static_cast<int>(c.fields.size())) << c.ds.UserName();
        // The lookup ignores case: "empresa" finds EMPRESA in all three datasets.
        EXPECT_TRUE(c.ds.HasField("empresa")) << c.ds.UserName();
    }
    // Columns of the header query outside the alias list stay out of the report's reach.
    EXPECT_FALSE(dsPedido.HasField("REFERENCIAPROVEEDOR"));
    // Reading a field the dataset does not expose yields null and logs an error. HasField above
    // logs nothing, which is why exactly one error is expected.
    EXPECT_TRUE(dsPedido.Value("REFERENCIAPROVEEDOR").IsNull());
    EXPECT_EQ(report.Errors().Lines(),
              std::vector<std::string>{"Memo1: Campo no encontrado: Cabecera.\"REFERENCIAPROVEEDOR\""});
    report.Datasets.DetachAll();
}

TEST_F(DBDatasetTest, ValuesKeepTheirKindsNullsAndWindows1252Text)
{
    // Expected values of one field at one order line (0: the header or the company).
    struct ValueCase {
        TfrxDBDataset* ds;
        int linea;
        const char* field;
        Value expected;
    };
    const double fecha = EncodeDate(2024, 3, 15);
    const ValueCase cases[] = {
        {&dsPedido, 0, "EMPRESA", std::int32_t(1)},
        {&dsPedido, 0, "pedido", std::int32_t(77)},
        {&dsPedido, 0, "PROVEEDOR", "P01"},
        {&dsPedido, 0, "FECHA", DateTime{fecha}},
        {&dsPedido, 0, "HORA", DateTime{EncodeTime(9, 30, 0, 0)}},
        {&dsPedido, 0, "FECHAHORALTA", DateTime{fecha + EncodeTime(9, 30, 12, 0)}},
        {&dsPedido, 0, "ESTADO", std::int32_t(1)},
        {&dsPedido, 0, "OBSERVACIONES",
         "Entregar en obra (Coslada) de 8:00 a 14:00. Preguntar por el encargado, Sr. N\xFA\xF1"
         "ez. Portes pagados a partir de 300 \x80."},
        {&dsPedido, 0, "CLIENTEDOMICILIO",
         "Do\xF1"
         "a Urraca"},
        {&dsPedido, 0, "CLIENTEESCALERA", ""},
        {&dsPedido, 0, "CLIENTENOMBRE",
         "Reformas Ib\xE1\xF1"
         "ez - Obra Coslada"},
        {&dsPedidoDetalle, 1, "PRECIO", 0.87},
        {&dsPedidoDetalle, 1, "UNIDADES", 5.0},
        {&dsPedidoDetalle, 1, "MULTIPLO1", Value::Null()},
        {&dsPedidoDetalle, 1, "TALLA", Value::Null()},
        {&dsPedidoDetalle, 1, "FECHAHORMODIFICACION", Value::Null()},
        {&dsPedidoDetalle, 1, "OBSERVACIONES", "Seg\xFAn oferta n\xBA OF-2024/0311"},
        {&dsPedidoDetalle, 1, "DESCRIPCION",
         "Codo de cobre 90\xBA \xD8"
         "15"},
        {&dsPedidoDetalle, 9, "DESCRIPCION", Value::Null()},
        {&dsPedidoDetalle, 8, "IMPORTE", 381.42},
        {&dsEmpresa, 0, "NOMBRE",
         "Suministros Pe\xF1"
         "alara"},
        {&dsEmpresa, 0, "FAX", Value::Null()},
        {&dsEmpresa, 0, "CAPITALSOCIAL", 60000.0},
    };
    // Case 0 uses First on its own dataset. Any other number moves the lines dataset via GoToLine,
    // so only lines cases may carry a line number.
    for (const ValueCase& c : cases) {
        TfrxDBDataset& ds = *c.ds;
        if (c.linea)
            GoToLine(c.linea);
        else
            ds.First();
        const Value v = ds.Value(c.field);
        // The kind is checked first and fatally, so a wrong kind never reaches the typed
        // comparisons below.
        ASSERT_EQ(v.Kind(), c.expected.Kind()) << ds.UserName() << '.' << c.field;
        // Doubles and date-times are compared within EXPECT_DOUBLE_EQ's few-ULP tolerance, because
        // decimal and time arithmetic rarely gives exact bits.
        if (v.Kind() == ValueKind::Double)
            EXPECT_DOUBLE_EQ(v.AsDouble(), c.expected.AsDouble()) << c.field;
        else if (v.Kind() == ValueKind::DateTime)
            EXPECT_DOUBLE_EQ(v.AsDateTime().Days, c.expected.AsDateTime().Days) << c.field;
        else
            EXPECT_EQ(v, c.expected) << ds.UserName() << '.' << c.field;
    }
    // Every field asked for above is exposed, so no read may have logged an error.
    EXPECT_TRUE(report.Errors().Lines().empty());
}

TEST_F(DBDatasetTest, ExactDecimalsReadAsCurrencyOnlyWhenAsked)
{
    struct DecimalCase {
        const char* field;
        double asDouble;
        std::int64_t scaled;
    };
    // Currency is scaled by 10000: 0.87 becomes 8700 and 5.0 becomes 50000.
    const DecimalCase cases[] = {
        {"PRECIO", 0.87, 8700},
        {"IMPORTE", 4.13, 41300},
        {"CANTIDAD", 5.0, 50000},
        {"DESCUENTO1", 5.0, 50000},
    };
    GoToLine(1);
    // The flag is switched on the same record without reopening, so it takes effect on the next
    // read.
    for (bool toCurrency : {false, true}) {
        dsPedidoDetalle.BCDToCurrency = toCurrency;
        for (const DecimalCase& c : cases) {
            const Value v = dsPedidoDetalle.Value(c.field);
            if (toCurrency)
                EXPECT_EQ(v, Value(Currency{c.scaled})) << c.field;
            else
                EXPECT_DOUBLE_EQ(v.AsDouble(), c.asDouble) << c.field;
        }
        // A null decimal stays null in both modes rather than becoming zero.
        EXPECT_TRUE(dsPedidoDetalle.Value("MULTIPLO1").IsNull());
    }
}

// Column kinds that the order tables lack, each with the value kind it reads as.
TEST_F(DBDatasetTest, EveryColumnKindReadsAsItsValueKind)
{
    TZQueryComponent kinds(nullptr, connection);
    // RDB$DATABASE has one row, so the query gives a single record with one column of each kind.
    kinds.SetSQL("SELECT CAST(9000000000 AS BIGINT) AS GRANDE, TRUE AS SI, CAST(2.5 AS DOUBLE PRECISION) AS RATIO, "
                 "CAST(-7 AS SMALLINT) AS PEQUE, CAST(NULL AS BIGINT) AS NADA, "
                 "CAST(1.23455 AS NUMERIC(18,5)) AS FINO FROM RDB$DATABASE");
    TfrxDBDataset ds(nullptr);
    ds.SetUserName("Tipos");
    ds.SetDataSet(&kinds);
    // Without this flag FINO would read as a double, as the decimal test shows.
    ds.BCDToCurrency = true;
    ds.First();
    // BIGINT reads as a 64-bit integer, while SMALLINT (below) widens to a 32-bit one.
    EXPECT_EQ(ds.Value("GRANDE"), Value(std::int64_t{9000000000}));
    EXPECT_EQ(ds.Value("SI"), Value(true));
    EXPECT_EQ(ds.Value("RATIO"), Value(2.5));
    EXPECT_EQ(ds.Value("PEQUE"), Value(std::int32_t{-7}));
    EXPECT_TRUE(ds.Value("NADA").IsNull());
    // 1.23455 at four decimals is 12345.5 ten-thousandths, and the tie goes to the even 12346.
    EXPECT_EQ(ds.Value("FINO"), Value(Currency{12346})) << "four decimals, the half to the even neighbour";
    EXPECT_EQ(ds.FieldType("SI"), fftBoolean);
    EXPECT_EQ(ds.DisplayWidth("GRANDE"), 15);
}

TEST_F(DBDatasetTest, DisplayTextsAreTheFieldsTextsAsWideText)
{
    GoToLine(1);
    dsPedido.First();
    struct TextCase {
        TfrxDBDataset& ds;
        const char* field;
        std::u16string text;
    };
    // The Windows-1252 values come back as UTF-16. A decimal shows as "0,87" under the Spanish
    // settings, and a null (TALLA) shows as an empty text.
    const TextCase cases[] = {
        {dsPedido, "PROVEEDOR", u"P01"},
        {dsPedido, "FECHA", u"15/03/2024"},
        {dsPedido, "observaciones",
         u"Entregar en obra (Coslada) de 8:00 a 14:00. Preguntar por el encargado, Sr. N\u00fa\u00f1ez. "
         u"Portes pagados a partir de 300 \u20ac."},
        {dsPedidoDetalle, "PRECIO", u"0,87"},
        {dsPedidoDetalle, "LINEA", u"1"},
        {dsPedidoDetalle, "TALLA", u""},
        {dsPedidoDetalle, "DESCRIPCION", u"Codo de cobre 90\u00ba \u00d815"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(c.ds.DisplayText(c.field), c.text) << c.field;
}

TEST_F(DBDatasetTest, NavigationRunsBothWaysOverTheOrderLines)
{
    report.Datasets.AttachAll();
    // RecordCount is asked before any navigation and already gives the full 30 lines.
    EXPECT_EQ(dsPedidoDetalle.RecordCount(), 30);
    std::vector<std::int32_t> forward, backward;
    for (dsPedidoDetalle.First(); !dsPedidoDetalle.Eof(); dsPedidoDetalle.Next())
        forward.push_back(dsPedidoDetalle.Value("LINEA").AsInt32());
    ASSERT_EQ(forward.size(), 30u);
    // RecNo counts from 1. After Next past the end it stays at 30, on the last record.
    EXPECT_EQ(dsPedidoDetalle.RecNo, 30);
    EXPECT_EQ(dsPedidoDetalle.Value("LINEA").AsInt32(), forward.back()) << "the end stays on the last record";

    // Reads the current record and then steps back, 30 times, from the last record. The final
    // Prior is made on the first record.
    for (int i = 0; i < 30; ++i) {
        backward.push_back(dsPedidoDetalle.Value("LINEA").AsInt32());
        dsPedidoDetalle.Prior();
    }
    EXPECT_EQ(std::vector<std::int32_t>(backward.rbegin(), backward.rend()), forward);
    std::vector<std::int32_t> sorted = forward;
    std::sort(sorted.begin(), sorted.end());
    // The lines are exactly 1 to 30 in some order; the walk order itself is checked against the
    // reverse walk.
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i + 1);
    report.Datasets.DetachAll();
}

TEST_F(DBDatasetTest, AnEmptyResultIsAtItsEndFromTheStart)
{
    // No order 999 exists, and the key is set before attaching so both queries open empty.
    SetOrder(999);
    report.Datasets.AttachAll();
    for (TfrxDBDataset* ds : {&dsPedido, &dsPedidoDetalle}) {
        ds->First();
        EXPECT_TRUE(ds->Eof()) << ds->UserName();
        EXPECT_EQ(ds->RecordCount(), 0);
        // On an empty result, an exposed field reads as null and shows as empty text without
        // logging an error, as the final check confirms.
        EXPECT_TRUE(ds->Value("EMPRESA").IsNull());
        EXPECT_EQ(ds->DisplayText("EMPRESA"), u"");
        // Next on an empty result leaves the dataset at its end.
        ds->Next();
        EXPECT_TRUE(ds->Eof());
    }
    EXPECT_TRUE(report.Errors().Lines().empty());
    report.Datasets.DetachAll();
}

// A hidden field, a renamed one and an alias whose field the query lacks.
TEST_F(DBDatasetTest, AliasesRenameHideAndMayNameMissingFieldsWithoutFailing)
{
    // A leading minus hides the field. NOEXISTE names a column the query lacks, and the dataset
    // must accept it anyway.
    for (const char* line : {"EMPRESA=Empresa", "-NIF=Nif", "NOMBRE=Razon", "NOEXISTE=Fantasma"})
        dsEmpresa.FieldAliases.Add(line);
    report.Datasets.AttachAll();
    dsEmpresa.First();
    // Only alias entries that are not hidden are listed, in list order. Columns outside the list,
    // such as NIF's neighbours, drop out.
    EXPECT_EQ(FieldList(dsEmpresa), (std::vector<std::string>{"Empresa", "Razon", "Fantasma"}));
    EXPECT_EQ(dsEmpresa.Value("empresa"), Value(std::int32_t(1)));
    EXPECT_EQ(dsEmpresa.Value("RAZON"), Value("Suministros Pe\xF1"
                                              "alara"));
    EXPECT_EQ(dsEmpresa.FieldType("Razon"), fftString);
    // The renamed field keeps the type and width of its NOMBRE column.
    EXPECT_EQ(dsEmpresa.DisplayWidth("Razon"), 60);

    // Nif is hidden, NOMBRE is no longer reachable once renamed, and Fantasma has no column behind
    // it. All three read as null.
    for (const char* missing : {"Nif", "NOMBRE", "Fantasma"}) {
        const std::string quoted = std::string("Empresa.\"") + missing + "\"";
        EXPECT_TRUE(dsEmpresa.Value(missing).IsNull()) << missing;
        // For an unknown name, the display text is the error message itself rather than an empty
        // text.
        EXPECT_EQ(dsEmpresa.DisplayText(missing), Cp1252ToUtf16("Campo no encontrado: " + quoted)) << missing;
        EXPECT_FALSE(dsEmpresa.IsBlobField(missing)) << missing;
    }
    // There is one entry per name despite several lookups each, and the entries are not in the
    // loop's order.
    EXPECT_EQ(report.Errors().Lines(), (std::vector<std::string>{"Memo1: Campo no encontrado: Empresa.\"Fantasma\"",
                                                                 "Memo1: Campo no encontrado: Empresa.\"Nif\"",
                                                                 "Memo1: Campo no encontrado: Empresa.\"NOMBRE\""}));
    report.Datasets.DetachAll();
}

TEST_F(DBDatasetTest, FieldKindsAndWidthsComeFromTheFieldsOrTheirDefinitions)
{
    struct KindCase {
        TfrxDBDataset& ds;
        const char* field;
        TfrxFieldType type;
        int width;
    };
    const KindCase cases[] = {
        {dsPedido, "PROVEEDOR", fftString, 15},
        {dsPedido, "OBSERVACIONES", fftString, 1000},
        {dsPedido, "FECHA", fftTemporal, 10},
        {dsPedido, "HORA", fftTemporal, 10},
        {dsPedido, "FECHAHORALTA", fftTemporal, 20},
        {dsPedido, "EMPRESA", fftNumeric, 10},
        {dsPedido, "ESTADO", fftNumeric, 10},
        {dsPedidoDetalle, "PRECIO", fftNumeric, 10},
        {dsPedidoDetalle, "DESCRIPCION", fftString, 100},
        {dsEmpresa, "LOGO", fftNumeric, 10},
        {dsEmpresa, "NO_SUCH_FIELD", fftNumeric, 10},
    };
    // Closed, the statement's definitions answer; open, the fields do.
    for (bool open : {false, true}) {
        // In the open pass, First opens each dataset's query, and it stays open for the later
        // cases of the same dataset.
        for (const KindCase& c : cases) {
            if (open)
                c.ds.First();
            // An unknown name reports fftNumeric with width 10 in both passes rather than failing.
            EXPECT_EQ(c.ds.FieldType(c.field), c.type) << c.field << (open ? " open" : " closed");
            EXPECT_EQ(c.ds.DisplayWidth(c.field), c.width) << c.field << (open ? " open" : " closed");
        }
    }
}

TEST_F(DBDatasetTest, AttachingTwiceKeepsTheSourceHandlersAndDetachingPutsThemBack)
{
    int opened = 0, closing = 0;
    // The handlers are stored as CallCounter functors, so target<CallCounter>() tells whether the
    // dataset has replaced them.
    zqPedidoDetalle.AfterOpen = CallCounter{&opened};
    zqPedidoDetalle.BeforeClose = CallCounter{&closing};
    // The dataset is listed twice, so AttachAll attaches it twice. The second attach must not save
    // the dataset's own handler as the original.
    report.Datasets.AppendDataset(&dsPedidoDetalle); // listed twice, as a template may list it again
    report.Datasets.AttachAll();
    // While attached, the source holds the dataset's handler. The count below shows it still
    // forwards to the original.
    EXPECT_EQ(zqPedidoDetalle.AfterOpen.target<CallCounter>(), nullptr);

    dsPedidoDetalle.First();
    EXPECT_EQ(opened, 1);
    // Closed from outside, the source is reopened by the next use, with a fresh field map.
    zqPedidoDetalle.Close();
    EXPECT_EQ(closing, 1);
    // RecordCount reopens the closed source, which the original AfterOpen counts again.
    EXPECT_EQ(dsPedidoDetalle.RecordCount(), 30);
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(dsPedidoDetalle.FieldsCount(), 34);

    report.Datasets.DetachAll();
    // A single detach restores the test's functors despite the double attach.
    EXPECT_NE(zqPedidoDetalle.AfterOpen.target<CallCounter>(), nullptr);
    EXPECT_NE(zqPedidoDetalle.BeforeClose.target<CallCounter>(), nullptr);
    EXPECT_TRUE(zqPedidoDetalle.Active()) << "CloseDataSource is off";
    // These calls are counted directly by the restored handlers.
    zqPedidoDetalle.Close();
    zqPedidoDetalle.Open();
    EXPECT_EQ(closing, 2);
    EXPECT_EQ(opened, 3);

    // A source that had no handlers gets none back.
    dsEmpresa.Attach();
    dsEmpresa.Detach();
    // Restoring leaves empty std::function handlers empty, so they test false.
    EXPECT_FALSE(zqEmpresa.AfterOpen);
    EXPECT_FALSE(zqEmpresa.BeforeClose);

    // A dataset destroyed while attached gives the handlers back too.
    {
        // Its destructor detaches it. The next Close reaching the counter shows the original
        // handler is back in place.
        TfrxDBDataset passing(nullptr);
        passing.SetDataSet(&zqPedidoDetalle);
        passing.Attach();
    }
    zqPedidoDetalle.Close();
    EXPECT_EQ(closing, 3);
}

TEST_F(DBDatasetTest, DetachClosesTheSourceOnlyWhenAsked)
{
    // OnClose fires only when the detach actually closes the source. With the flag off, the source
    // stays open.
    for (bool closeSource : {false, true}) {
        dsEmpresa.CloseDataSource = closeSource;
        int onClose = 0;
        dsEmpresa.OnClose.Handler = [&](TfrxDataSet&) { ++onClose; };
        dsEmpresa.Attach();
        dsEmpresa.First();
        dsEmpresa.Detach();
        EXPECT_EQ(zqEmpresa.Active(), !closeSource);
        EXPECT_EQ(onClose, closeSource ? 1 : 0);
    }
}

// The query's current record when the dataset opens bounds the range.
TEST_F(DBDatasetTest, CurrentRangesStartOrEndAtTheRecordCurrentAtOpening)
{
    // The query is opened and navigated directly, without the dataset, to learn its record order
    // and place its cursor.
    zqPedidoDetalle.Open();
    std::vector<std::int32_t> lines;
    for (zqPedidoDetalle.First(); !zqPedidoDetalle.Eof(); zqPedidoDetalle.Next())
        lines.push_back(zqPedidoDetalle.FieldByName("LINEA").AsInteger());
    auto walk = [&] {
        std::vector<std::int32_t> seen;
        for (dsPedidoDetalle.First(); !dsPedidoDetalle.Eof(); dsPedidoDetalle.Next())
            seen.push_back(dsPedidoDetalle.Value("LINEA").AsInt32());
        return seen;
    };
    // Places the query cursor on the record at that zero-based index.
    auto placeAt = [&](int index) {
        zqPedidoDetalle.First();
        for (int i = 0; i < index; ++i)
            zqPedidoDetalle.Next();
    };

    // Index 27 is the 28th record, so a range beginning at the current record covers the last
    // three lines.
    placeAt(27);
    dsPedidoDetalle.RangeBegin = rbCurrent;
    dsPedidoDetalle.Attach();
    EXPECT_EQ(walk(), std::vector<std::int32_t>(lines.begin() + 27, lines.end()));
    dsPedidoDetalle.Detach();
    // Detaching returns the query to the record where the range began.
    EXPECT_EQ(zqPedidoDetalle.FieldByName("LINEA").AsInteger(), lines[27]) << "back at the record of the start";

    placeAt(2);
    dsPedidoDetalle.RangeBegin = rbFirst;
    // Ending at the current record, index 2, includes that record: the first three lines.
    dsPedidoDetalle.RangeEnd = reCurrent;
    dsPedidoDetalle.Attach();
    EXPECT_EQ(walk(), std::vector<std::int32_t>(lines.begin(), lines.begin() + 3));
    // After the walk, the dataset stays on the range's last record.
    EXPECT_EQ(dsPedidoDetalle.Value("LINEA").AsInt32(), lines[2]);
    dsPedidoDetalle.Detach();
}

TEST_F(DBDatasetTest, BlobsCopyAsBytesOrAsLinesOfText)
{
    dsEmpresa.First();
    EXPECT_TRUE(dsEmpresa.IsBlobField("logo"));
    EXPECT_FALSE(dsEmpresa.IsBlobField("NOMBRE"));
    std::stringstream bytes;
    // Copies the blob's raw bytes to the stream. The read position is left at the start, so the
    // stream can be read straight away.
    dsEmpresa.CopyBlobTo("LOGO", bytes);
    EXPECT_EQ(bytes.tellg(), 0);
    // The length is given explicitly because the expected bytes contain NUL characters.
    EXPECT_EQ(bytes.str(), std::string("\x89PNG\r\n\x1A\n\x00\xFF\x00\xFE", 12));

    TWideStrings lines;
    lines.Add(u"sin tocar");
    // A field that is not a blob copies nothing, and the list keeps its earlier content.
    dsEmpresa.CopyBlobTo("NOMBRE", lines);
    EXPECT_EQ(lines.Lines(), std::vector<std::u16string>{u"sin tocar"}) << "not a blob: nothing copied";
    // An unknown name throws here rather than returning quietly. The message has no object-name
    // prefix.
    try {
        dsEmpresa.CopyBlobTo("Fantasma", lines);
        ADD_FAILURE() << "a name the dataset does not know";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Campo no encontrado: Empresa.\"Fantasma\"");
    }

    TZQueryComponent notas(nullptr, connection);
    notas.SetSQL("SELECT CAST('uno' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'dos a\xF1os' AS BLOB SUB_TYPE TEXT) "
                 "AS NOTAS FROM RDB$DATABASE");
    TfrxDBDataset dsNotas(nullptr);
    dsNotas.SetDataSet(&notas);
    // A text blob reports as a string type before the query is opened.
    EXPECT_EQ(dsNotas.FieldType("NOTAS"), fftString);
    // The CR LF splits the text into two lines, which replace the list's earlier "sin tocar".
    dsNotas.CopyBlobTo("NOTAS", lines);
    EXPECT_EQ(lines.Lines(), (std::vector<std::u16string>{u"uno", u"dos a\u00f1os"}));
}

TEST_F(DBDatasetTest, ADataSourceLeadsToItsQuery)
{
    TDataSource source(nullptr);
    source.SetDataSet(&zqEmpresa);
    // Giving a data source clears any direct dataset link; setting a dataset later clears the
    // source link in turn.
    dsEmpresa.SetDataSource(&source);
    EXPECT_EQ(dsEmpresa.DataSet(), nullptr);
    dsEmpresa.Attach();
    EXPECT_EQ(dsEmpresa.Value("NIF"), Value("B28765432"));
    dsEmpresa.Detach();
    dsEmpresa.SetDataSet(&zqEmpresa);
    EXPECT_EQ(dsEmpresa.DataSource(), nullptr);
    {
        // When the query is destroyed at the end of this block, the dataset's link to it is
        // cleared.
        TZQueryComponent gone(nullptr, connection);
        dsEmpresa.SetDataSet(&gone);
    }
    EXPECT_EQ(dsEmpresa.DataSet(), nullptr) << "a destroyed query leaves no reference behind";
}

} // namespace
} // namespace orv::test
