// The whole job run as a process against the demo database, embedded and
// through the project's server: the complete log, the result line and the
// exit code of each way an order run can go.
#include "platform/Printers.h"
#include "support/DemoDatabase.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// The reason logged when a row's design is not a template.
const std::string kNotATemplate = "Invalid file format";

// The printer lines come from this machine's own printer list.
std::vector<std::string> PrinterLines()
{
    // Built from this machine's printer list when the test runs, so the expected log matches any
    // host. Printers are numbered from 1, and the current printer is the first in the list, or a
    // fixed message when there are none.
    TPrinter printer;
    std::vector<std::string> lines{"Cantidad de impresoras detectadas : " + std::to_string(printer.Printers().size())};
    for (std::size_t k = 0; k < printer.Printers().size(); ++k)
        lines.push_back("Impresora N\xBA" + std::to_string(k + 1) + ": " + printer.Printers()[k]);
    if (printer.Printers().empty())
        lines.push_back("Impresora actual : There is no default printer currently selected");
    else
        lines.push_back("Impresora actual : " + printer.Printers()[0]);
    return lines;
}

// a is taken by value, so the operator appends to its own copy and leaves both operands unchanged.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The logged query shows the template name between single quotes, so the quotes case's name
// appears verbatim inside them.
std::string Shown(const std::string& name)
{
    return "Ejecutando query : SELECT FIRST 1 t1.* FROM SistemaCFGDocumentos T1 WHERE t1.TipoDoc = 10001 AND "
           "t1.Nombre = '" +
           name + "'";
}

// The lines logged from looking up a named template up to its query being opened.
std::vector<std::string> Retrieval(const std::string& name)
{
    return {"Cargando formulario", "Cargando formulario : Tipo=10001 Nombre=" + name, Shown(name), "Abriendo query.",
            "Query abierto."};
}

// The lines of a template that loads and gets its printer assigned, compared byte for byte; the
// first line is logged twice.
const std::vector<std::string> kLoaded = {"Cargando formulario en memoria.",
                                          "Cargando formulario en memoria.",
                                          "Formulario en memoria.",
                                          "Cargando stream.",
                                          "Stream cargado.",
                                          "Asignando impresora al formulario.",
                                          "configurnado opciones de impresi?n",
                                          "Formulario cargado correctamente."};
// The report is prepared and its PDF written.
const std::vector<std::string> kPrinted = {"Imprimiendo", "Pdf generado"};
// A template read into memory that the report cannot run, and why.
std::vector<std::string> NotRunnable(const std::string& reason)
{
    // Loading stops after "Cargando stream.", and the reason takes the place of the remaining
    // loaded lines.
    return {"Cargando formulario en memoria.", "Cargando formulario en memoria.", "Formulario en memoria.",
            "Cargando stream.", reason};
}
// Every run that gets past connecting ends with these two lines.
const std::vector<std::string> kEnd = {"Finalizando impresi\xF3n", "Desconectando de la base de datos"};

struct Connection {
    // host and database are the values the log shows; a database of "{db}" stands for the path of
    // the case's database copy.
    std::string iniKeys; // the GENERAL section; {db} is the database file
    std::string host, database;
};

struct JobCase {
    const char* label;
    std::vector<std::string> args;
    std::string typeLine; // "Tipo de documento ..." line
    // The lines between the printer list and kEnd.
    std::vector<std::string> afterPrinters;
    // With nullptr, standard output must end right after "Open connection".
    const char* result; // the result line, nullptr for none
    int exitCode;
};

// Keeps the test names short in listings.
void PrintTo(const JobCase& c, std::ostream* os)
{
    *os << c.label;
}

class OrderJobTest : public testing::TestWithParam<JobCase> {
protected:
    // Each run gets a fresh folder and database copy, so the two connection variants of one case
    // share no files.
    void RunCase(const Connection& connection)
    {
        const JobCase& c = GetParam();
        JobFolder folder;
        DemoDatabaseCopy db;
        std::string keys = connection.iniKeys;
        // Only the first "{db}" is replaced; each connection's keys hold at most one.
        if (auto at = keys.find("{db}"); at != std::string::npos)
            keys.replace(at, 4, db.Path());
        folder.WriteIni("[GENERAL]\r\n" + keys);
        std::string database = connection.database == "{db}" ? db.Path() : connection.database;

        std::vector<std::string> args{"-log"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ProcessResult r = folder.Run(args);

        const std::string dir = folder.Dir().string() + "/";
        std::vector<std::string> expected{"Init Log",
                                          "Leyendo configuraci\xF3n de la base de datos de " + folder.Ini().string(),
                                          "Comprobando directorio de Salida:" + dir,
                                          "Conectando a la base de datos",
                                          "Host = " + connection.host,
                                          "Database = " + database,
                                          "Port = 3055",
                                          "Protocol = firebird-3.0",
                                          "Conexi\xF3n establecida",
                                          "Iniciando impresi\xF3n",
                                          "Comprobando tipo de documento",
                                          c.typeLine};
        // The full log: the fixed connection prefix, then the printer lines, the case's lines and
        // kEnd.
        expected = expected + PrinterLines() + c.afterPrinters + kEnd;
        EXPECT_EQ(folder.LogBytes(), CrLfLines(expected)) << r.err;
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // 17 is the length of "Open connection\r\n", so out is everything the job prints after it.
        const std::string out = r.out.substr(r.out.find("Open connection\r\n") + 17);
        EXPECT_EQ(out, c.result ? std::string(c.result) + "\r\n" : "");
    }
};

// An empty host opens the copied file directly.
TEST_P(OrderJobTest, EmbeddedDatabase)
{
    RunCase({"dbhost=\r\ndbname={db}\r\n", "", "{db}"});
}

TEST_P(OrderJobTest, ThroughTheServer)
{
    RunCase({"dbhost=127.0.0.1\r\ndbname=orvanta\r\n", "127.0.0.1", "orvanta"});
}

const std::vector<std::string> kOrder = {"-empresa", "1",        "-proveedor",      "P01",      "-pedido",
                                         "77",       "-tipodoc", "ctPedidoTradevo", "-usuario", "compras"};

// Every row exits with code 0. The result line tells the cases apart: 0 when the order printed,
// when no template was named, or when the type is not accepted; 1 when preparation or template
// retrieval failed. A type is matched regardless of letter case, and an empty type maps to -1.
INSTANTIATE_TEST_SUITE_P(
    Runs, OrderJobTest,
    testing::Values(
        JobCase{"demo_order", kOrder + std::vector<std::string>{"-formulario", "Pedido", "-filename", "p77.pdf"},
                "Tipo de documento ctPedidoTradevo = 10001", Retrieval("Pedido") + kLoaded + kPrinted, "0", 0},
        // A preparation that fails with errors goes to no PDF: the errors are logged, answer 1.
        JobCase{"template_that_fails_to_prepare", kOrder + std::vector<std::string>{"-formulario", "Falla"},
                "Tipo de documento ctPedidoTradevo = 10001",
                Retrieval("Falla") + kLoaded +
                    std::vector<std::string>{"Imprimiendo", "El Dataset \"NoExiste\" no existe"},
                "1", 0},
        // Templates that load as nothing to run are failed retrievals: the stored page, answer 1.
        JobCase{"template_behind_a_password", kOrder + std::vector<std::string>{"-formulario", "Clave"},
                "Tipo de documento ctPedidoTradevo = 10001",
                Retrieval("Clave") + NotRunnable("Invalid password") + kPrinted, "1", 0},
        JobCase{"template_with_an_ancestor", kOrder + std::vector<std::string>{"-formulario", "Hijo"},
                "Tipo de documento ctPedidoTradevo = 10001",
                Retrieval("Hijo") +
                    NotRunnable("Templates that inherit from another are not supported (ParentReport 'base.fr3')") +
                    kPrinted,
                "1", 0},
        JobCase{"no_arguments",
                {},
                "Tipo de documento  = -1",
                {"El tipo de documento no corresponde con ninguno de los admitidos."},
                "0",
                0},
        JobCase{"type_not_accepted",
                {"-tipodoc", "ctFactura", "-formulario", "Pedido"},
                "Tipo de documento ctFactura = -1",
                {"El tipo de documento no corresponde con ninguno de los admitidos."},
                "0",
                0},
        // No template named: the stored page that says so is printed and the answer stays 0.
        JobCase{"type_in_other_letter_case",
                {"-tipodoc", "CTPEDIDOTRADEVO"},
                "Tipo de documento CTPEDIDOTRADEVO = 10001",
                std::vector<std::string>{"Cargando formulario", "Formulario no encontrado"} + kPrinted,
                "0",
                0},
        JobCase{"template_not_in_table", kOrder + std::vector<std::string>{"-formulario", "Factura"},
                "Tipo de documento ctPedidoTradevo = 10001",
                Retrieval("Factura") + std::vector<std::string>{"No se ha podido leer el modelo del documento"} +
                    kPrinted,
                "1", 0},
        // A row whose design is no template is a failed retrieval: the stored page is printed, answer 1.
        JobCase{"template_row_holds_no_template", kOrder + std::vector<std::string>{"-formulario", "Roto"},
                "Tipo de documento ctPedidoTradevo = 10001", Retrieval("Roto") + NotRunnable(kNotATemplate) + kPrinted,
                "1", 0},
        // A quote in either name is data, not statement text: nothing breaks and nothing else matches.
        JobCase{"quotes_in_names_are_bound_not_pasted",
                kOrder + std::vector<std::string>{"-usuario", "x' OR '1'='1", "-formulario", "x' OR '1'='1"},
                "Tipo de documento ctPedidoTradevo = 10001",
                Retrieval("x' OR '1'='1") + std::vector<std::string>{"No se ha podido leer el modelo del documento"} +
                    kPrinted,
                "1", 0}),
    [](const testing::TestParamInfo<JobCase>& i) { return std::string(i.param.label); });

TEST(OrderJobFailureTest, UnreachableDatabaseEndsWithExitCodeOneAndNoResultLine)
{
    JobFolder folder;
    // Port 1 is the closed port that the connection tests also use.
    folder.WriteIni("[GENERAL]\r\ndbhost=127.0.0.1\r\ndbport=1\r\ndbname=orvanta\r\n");
    ProcessResult r = folder.Run({"-log", "-tipodoc", "ctPedidoTradevo"});
    EXPECT_EQ(r.exitCode, 1);
    // No result line appears anywhere on standard output.
    EXPECT_EQ(r.out.find("\r\n0\r\n"), std::string::npos);
    // Standard output must end with the "Open connection" line, which is 17 bytes including CR LF.
    EXPECT_EQ(r.out.substr(r.out.size() - 17), "Open connection\r\n");
    const std::string log = folder.LogBytes();
    const std::string failed = "Error durante la conexi\xF3n: Unable to complete network request to host";
    EXPECT_NE(log.find(failed), std::string::npos) << log;
    const std::string tail = CrLfLines({"Iniciando impresi\xF3n", "Desconectando de la base de datos"});
    // After the connection error, the log goes from the start-of-printing line straight to the
    // disconnect line, with no printer lines between them.
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    EXPECT_NE(r.err.find("Unable to complete network request"), std::string::npos) << r.err;
}

} // namespace
} // namespace orv::test
