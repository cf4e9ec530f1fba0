// The connection setup stage, with the job run as a real process: settings
// from the INI file or the parameters, the password they lead to, the output
// folder, and real connections to the demo database (embedded, and over TCP
// through the project's server) with the exact lines they log.
#include "support/DemoDatabase.h"
#include "support/ProcessRunner.h"

#include <gtest/gtest.h>

#include <functional>

namespace orv::test {
namespace {

// The line logged after a successful connect; a failure logs kConnectError followed by the
// driver's own message.
const std::string kConnected = "Conexi\xF3n establecida";
const std::string kConnectError = "Error durante la conexi\xF3n: ";
// The refusal logged when the password the job derives for the user does not match the server's.
const std::string kBadLogin =
    kConnectError + "Your user name and password are not defined. Ask your database administrator to set up a "
                    "Firebird login.";

// What the stage logs from "Init Log" to its outcome.
struct StageLog {
    // This may hold several CR LF-separated lines when more is logged between the settings source
    // and the output-folder check.
    std::string source; // the line naming where the settings come from
    std::string outputDir;
    std::string host, database, port, protocol;
    std::string outcome;

    // Joins the expected lines with CR LF in the fixed order in which the stage logs them: source,
    // output folder, connection settings, outcome.
    std::string Log() const
    {
        return CrLfLines({"Init Log", source, "Comprobando directorio de Salida:" + outputDir,
                          "Conectando a la base de datos", "Host = " + host, "Database = " + database, "Port = " + port,
                          "Protocol = " + protocol, outcome});
    }
};

// Runs the job with logging on and checks the stage's lines, which open the
// log, and the disconnect line, which closes it.
void ExpectSetupLog(const JobFolder& folder, const std::vector<std::string>& args, const StageLog& expected,
                    const std::string& label)
{
    // "-log" goes first so logging is switched on whatever the case's own arguments are.
    std::vector<std::string> withLog{"-log"};
    withLog.insert(withLog.end(), args.begin(), args.end());
    ProcessResult r = folder.Run(withLog);
    const std::string log = folder.LogBytes();
    const std::string stage = expected.Log();
    // Only the prefix is compared, since the lines after the outcome depend on the rest of the
    // run. On a mismatch, the message points at the server script and shows the child process's
    // stderr.
    EXPECT_EQ(log.substr(0, stage.size()), stage) << label << " (the TCP cases need scripts/firebird-server.sh start)\n"
                                                  << r.err;
    const std::string last = "Desconectando de la base de datos\r\n";
    // The disconnect line must close the log even when connecting failed.
    EXPECT_TRUE(log.size() >= last.size() && log.substr(log.size() - last.size()) == last) << label << "\n" << log;
}

// The source line quotes the INI path exactly as the folder reports it.
std::string IniLine(const JobFolder& folder)
{
    return "Leyendo configuraci\xF3n de la base de datos de " + folder.Ini().string();
}

struct IniCase {
    const char* label;
    // The GENERAL section's keys; "{dir}" stands for the job's folder.
    std::string keys;
    // A function rather than a value, because the expected paths depend on the folder, which is
    // only created when the case runs.
    std::function<StageLog(const JobFolder&)> expected;
};

// Replaces each occurrence of "{dir}"; 5 is that placeholder's length.
std::string WithDir(std::string text, const JobFolder& folder)
{
    const std::string dir = folder.Dir().string();
    for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;)
        text.replace(at, 5, dir);
    return text;
}

TEST(ConnectDatabaseTest, IniSettingsDefaultsAndPasswordsShowInTheLogAndTheConnection)
{
    const std::string demo = kDemoDatabase;
    // Defaults are host localhost, database orvanta, port 3055 and protocol firebird-3.0, with the
    // job folder plus "/" as the output folder. Only an exact-case SYSDBA gets its own password;
    // firebird-1.5 always gets the old one. 0x0BEF is hex 3055. An INI port that does not convert
    // falls back to the default instead of ending the job.
    const IniCase cases[] = {
        {"only the section header: every default, the server's alias of the demo database", "",
         [](const JobFolder& f) {
             return StageLog{IniLine(f), f.Dir().string() + "/", "localhost", "orvanta",
                             "3055",     "firebird-3.0",         kConnected};
         }},
        {"SYSDBA gets its own password", "dbhost=127.0.0.1\r\ndbname=" + demo + "\r\ndbuser=SYSDBA\r\n",
         [&](const JobFolder& f) {
             return StageLog{IniLine(f), f.Dir().string() + "/", "127.0.0.1", demo, "3055", "firebird-3.0", kConnected};
         }},
        {"sysdba in lower case gets the job's password", "dbname=" + demo + "\r\ndbuser=sysdba\r\n",
         [&](const JobFolder& f) {
             return StageLog{IniLine(f), f.Dir().string() + "/", "localhost", demo, "3055", "firebird-3.0", kBadLogin};
         }},
        {"firebird-1.5 gets the old password whatever the user",
         "dbprotocol=firebird-1.5\r\ndbuser=SYSDBA\r\ndbport=0x0BEF\r\n",
         [](const JobFolder& f) {
             return StageLog{IniLine(f), f.Dir().string() + "/", "localhost", "orvanta",
                             "3055",     "firebird-1.5",         kBadLogin};
         }},
        {"a port that does not convert is the default one", "dbport=abc\r\n",
         [](const JobFolder& f) {
             return StageLog{IniLine(f), f.Dir().string() + "/", "localhost", "orvanta",
                             "3055",     "firebird-3.0",         kConnected};
         }},
        {"an empty outdir is the root folder; an empty host opens the file embedded",
         "dbhost=\r\ndbname={dir}/orvanta.fdb\r\noutdir=\r\n",
         [](const JobFolder& f) {
             // The "/" is appended even to an empty outdir, which is how the root folder results;
             // an empty host makes the job open the file path directly.
             return StageLog{IniLine(f),     "/",       "", f.Dir().string() + "/orvanta.fdb", "3055",
                             "firebird-3.0", kConnected};
         }},
        {"a missing file", "dbhost=\r\ndbname={dir}/missing.fdb\r\noutdir={dir}/pdf/out\r\n",
         [](const JobFolder& f) {
             const std::string file = f.Dir().string() + "/missing.fdb";
             return StageLog{IniLine(f),
                             f.Dir().string() + "/pdf/out/",
                             "",
                             file,
                             "3055",
                             "firebird-3.0",
                             kConnectError + "I/O error during \"open\" operation for file \"" + file +
                                 "\"; Error while trying to open file; No such file or directory"};
         }},
        {"a closed port", "dbhost=127.0.0.1\r\ndbport=1\r\n",
         [](const JobFolder& f) {
             return StageLog{IniLine(f),
                             f.Dir().string() + "/",
                             "127.0.0.1",
                             "orvanta",
                             "1",
                             "firebird-3.0",
                             kConnectError +
                                 "Unable to complete network request to host \"127.0.0.1\".; Failed to establish a "
                                 "connection."};
         }},
        {"an unknown protocol", "dbprotocol=mysql\r\n",
         [](const JobFolder& f) {
             return StageLog{IniLine(f),
                             f.Dir().string() + "/",
                             "localhost",
                             "orvanta",
                             "3055",
                             "mysql",
                             kConnectError + "Unsupported database protocol \"mysql\"; use firebird-1.5, "
                                             "firebird-2.0, firebird-2.1, firebird-2.5 or firebird-3.0"};
         }},
    };
    for (const IniCase& c : cases) {
        JobFolder folder;
        // Each case gets its own copy of the demo database, so the {dir}/orvanta.fdb cases open a
        // file that no other case writes to.
        std::filesystem::copy_file(kDemoDatabase, folder.Dir() / "orvanta.fdb");
        folder.WriteIni("[GENERAL]\r\n" + WithDir(c.keys, folder));
        ExpectSetupLog(folder, {}, c.expected(folder), c.label);
    }
    // Port 1 makes the connect fail, which shows the output folder is created before connecting,
    // nested parents included.
    JobFolder folder; // the output folder is created, parents and all
    folder.WriteIni("[GENERAL]\r\noutdir=" + folder.Dir().string() + "/pdf/out\r\ndbport=1\r\n");
    folder.Run({});
    EXPECT_TRUE(std::filesystem::is_directory(folder.Dir() / "pdf" / "out"));
}

TEST(ConnectDatabaseTest, ALocaleTheJobDoesNotKnowIsLoggedAfterTheSettingsAreRead)
{
    JobFolder folder;
    DemoDatabaseCopy db;
    folder.WriteIni("[GENERAL]\r\ndbhost=\r\ndbname=" + db.Path() + "\r\nlocale=klingon\r\n");
    // The unknown-locale warning falls between the source line and the output-folder check, so it
    // is expected as part of source.
    const StageLog expected{IniLine(folder) + "\r\nConfiguraci\xF3n regional desconocida, se usa es_ES: klingon",
                            folder.Dir().string() + "/",
                            "",
                            db.Path(),
                            "3055",
                            "firebird-3.0",
                            kConnected};
    ExpectSetupLog(folder, {}, expected, "locale=klingon");
}

struct ParamCase {
    const char* label;
    std::vector<std::string> args;
    std::string schemaLine, host, database, port, protocol, outcome;
};

TEST(ConnectDatabaseTest, WithoutIniTheParametersOrTheirDefaultsApply)
{
    const std::string demo = kDemoDatabase;
    // Without an INI file, the source line is followed by a line holding the -schema value. With
    // no -schema, that line is empty but still logged.
    const ParamCase cases[] = {
        {"no parameters", {}, "", "localhost", "orvanta", "3055", "firebird-3.0", kConnected},
        {"every parameter",
         {"-host", "127.0.0.1", "-schema", demo, "-port", "3055", "-protocol", "firebird-2.5", "-user", "SYSDBA"},
         demo,
         "127.0.0.1",
         demo,
         "3055",
         "firebird-2.5",
         kConnected},
        {"a hexadecimal port and the old protocol's password",
         {"-port", "0x0BEF", "-protocol", "firebird-1.5"},
         "",
         "localhost",
         "orvanta",
         "3055",
         "firebird-1.5",
         kBadLogin},
    };
    for (const ParamCase& c : cases) {
        JobFolder folder;
        const StageLog expected{"Leyendo configuraci\xF3n de la base de datos desde parametros\r\n" + c.schemaLine,
                                folder.Dir().string() + "/",
                                c.host,
                                c.database,
                                c.port,
                                c.protocol,
                                c.outcome};
        ExpectSetupLog(folder, c.args, expected, c.label);
    }
}

// Unlike a bad INI port, a bad -port parameter ends the job. The error text matches the message
// StrToIntStrict gives in the config tests.
TEST(ConnectDatabaseTest, APortParameterThatIsNotANumberEndsTheJobWithoutAResult)
{
    JobFolder folder;
    ProcessResult r = folder.Run({"-log", "-port", "30x"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, CrLfLines({"Leyendo par\xE1metros de entrada", "Par\xE1metro:port = 30x", "Open connection"}));
    EXPECT_NE(r.err.find("'30x' is not a valid integer value"), std::string::npos) << r.err;
    // The log holds the source line, the empty schema line and the disconnect line, with no folder
    // check and no connection lines, so the job stops between reading the settings and checking
    // the folder.
    EXPECT_EQ(folder.LogBytes(), CrLfLines({"Init Log", "Leyendo configuraci\xF3n de la base de datos desde parametros",
                                            "", "Desconectando de la base de datos"}));
}

} // namespace
} // namespace orv::test
