/*
 * Checks the PDF security code one layer at a time. RC4 and MD5 are compared with known outputs,
 * then the permission value, password padding and literal-string escaping are checked, then the
 * /O, /U and key material that TPdfSecurity derives for RC4 and AES-256. ProtectedPdf builds a
 * six-object document with TinyPdf and encrypts each string and stream with its own object number.
 * ProtectedDocument writes that document to a temporary folder so that qpdf, pdftotext and pdfinfo
 * can open it with the right password and refuse a wrong one. The AES-256 cases use
 * CountingRandom, so their salts and vectors, and with them the output, repeat from run to run.
 */
#include "pdf/Md5.h"
#include "pdf/PdfSecurity.h"
#include "pdf/Rc4.h"
#include "platform/BinaryProperties.h"

#include "pdf/TinyPdf.h"
#include "support/ProcessRunner.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace orv {
namespace {

using test::RunProcess;
using test::TempFolder;

// RC4 keys are derived partly from this file identifier, so equal settings always give equal keys
// here.
const std::string kFileId("\x01\x23\x45\x67\x89\xAB\xCD\xEF\xFE\xDC\xBA\x98\x76\x54\x32\x10", 16);

// A fixed random source: 0, 1, 2, ... from Start on.
TRandomSource CountingRandom(std::uint8_t start = 0)
{
    // The mutable counter lives on across calls, so later requests continue the sequence; as a
    // uint8_t it wraps after 255.
    return [next = start](std::uint8_t* out, std::size_t count) mutable {
        for (std::size_t i = 0; i < count; ++i)
            out[i] = next++;
    };
}

std::string Hex(std::string_view digits)
{
    std::string bytes;
    EXPECT_TRUE(HexToBin(digits, bytes));
    return bytes;
}

TEST(Rc4, MatchesTheKnownVectorsAndIgnoresKeysOfNoUsableLength)
{
    EXPECT_EQ(BinToHex(Rc4("Key", "Plaintext")), "BBF316E8D940AF0AD3");
    EXPECT_EQ(BinToHex(Rc4("Wiki", "pedia")), "1021BF0420");
    EXPECT_EQ(BinToHex(Rc4("Secret", "Attack at dawn")), "459448701A190F4FA514250A38D4");
    EXPECT_EQ(Rc4("Secret", Rc4("Secret", "round trip")), "round trip");
    // Start ignores an empty key or one longer than 256 bytes, so the "Key" schedule stays and
    // still gives the known vector.
    for (const std::string& bad : {std::string(), std::string(257, 'k')}) {
        TfrxRC4 cipher;
        cipher.Start("Key");
        cipher.Start(bad);
        EXPECT_EQ(BinToHex(cipher.Crypt("Plaintext")), "BBF316E8D940AF0AD3") << bad.size();
    }
    // A 256-byte key is still accepted, and the output keeps the input's length.
    EXPECT_EQ(Rc4(std::string(256, 'k'), "x").size(), 1u);
}

TEST(Md5, MatchesTheKnownDigestsWholeOrInPartsAndStartsOver)
{
    EXPECT_EQ(BinToHex(Md5Bytes("")), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(BinToHex(Md5Bytes("abc")), "900150983CD24FB0D6963F7D28E17F72");
    TfrxMD5 md5;
    md5.Update("a");
    md5.Update("bc");
    // Updates concatenate, so "a" followed by "bc" gives the digest of "abc".
    EXPECT_EQ(md5.Finish(), Md5("abc"));
    // Finish starts over, so a second Finish with no input gives the empty digest.
    EXPECT_EQ(md5.Finish(), Md5(""));
}

TEST(PdfSecurity, PermissionsPaddingAndLiteralStrings)
{
    EXPECT_EQ(PermissionValue(kPermitPrint | kPermitModify | kPermitCopy | kPermitAnnotate), -4);
    // Each withheld permission clears its bit of P: with none granted, -4 - 60 = -64, and print
    // with copy lacks modify (8) and annotate (32), so -44.
    EXPECT_EQ(PermissionValue(0), -64);
    EXPECT_EQ(PermissionValue(kPermitPrint | kPermitCopy), -44);
    EXPECT_EQ(PermissionValue(kPermitAnnotate | 0x30), -32); // bits beyond the four are not permissions

    // The fixed 32-byte padding of the standard security handler.
    const std::string padding = Hex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    EXPECT_EQ(PadPassword(""), padding);
    // A short password is filled to 32 bytes from the start of the padding: 3 + 29.
    EXPECT_EQ(PadPassword("abc"), "abc" + padding.substr(0, 29));
    EXPECT_EQ(PadPassword(std::string(40, 'x')), std::string(32, 'x'));

    // Explicit lengths carry the NUL byte; parentheses, backslash, LF and CR are escaped, while
    // NUL and 0x80 pass raw, so 14 bytes become 21.
    EXPECT_EQ(PdfLiteralString(std::string("a(b)c\\d\ne\rf\0g\x80", 14)),
              std::string("(a\\(b\\)c\\\\d\\ne\\rf\0g\x80)", 21));
}

TEST(PdfSecurity, Rc4EntriesFollowThePasswordsAndAnEmptyOwnerTakesTheUsers)
{
    TPdfSecurity userOnly({"lector", "", 15}, kFileId);
    TPdfSecurity both({"lector", "lector", 15}, kFileId);
    // An empty owner password takes the user's, so O and the key match a file that names "lector"
    // twice.
    EXPECT_EQ(userOnly.O(), both.O());
    EXPECT_EQ(userOnly.Key(), both.Key());
    EXPECT_EQ(userOnly.U().size(), 32u);
    // Revision 3's U is a 16-byte hash followed by 16 bytes that are zero here.
    EXPECT_EQ(userOnly.U().substr(16), std::string(16, '\0'));
    EXPECT_EQ(userOnly.Key().size(), 16u);

    TPdfSecurity longer({std::string(32, 'p') + "ignored", "", 15}, kFileId);
    TPdfSecurity cut({std::string(32, 'p'), "", 15}, kFileId);
    // Passwords are cut to 32 bytes before O is derived, so the tail has no effect.
    EXPECT_EQ(longer.O(), cut.O());
    EXPECT_NE(TPdfSecurity({"lector", "jefe", 15}, kFileId).O(), both.O());

    const std::string data = "BT (hello) Tj ET";
    // RC4 keeps the length, and the object number enters the key, so object 5 gives other bytes.
    const std::string four = both.EncryptStream(data, 4);
    EXPECT_EQ(four.size(), data.size());
    EXPECT_NE(four, both.EncryptStream(data, 5));
    EXPECT_EQ(both.EncryptStream(data, 4), four); // each object starts its cipher afresh

    // The lines open the dictionary, then give the filter, version, revision, key length in bits,
    // P, O and U as escaped literal strings, and close it.
    const std::vector<std::string> lines = both.DictionaryLines();
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              (std::vector<std::string>{"/Encrypt <<", "/Filter /Standard", "/V 2", "/R 3", "/Length 128", "/P -4"}));
    EXPECT_EQ(lines[6], "/O " + PdfLiteralString(both.O()));
    EXPECT_EQ(lines[7], "/U " + PdfLiteralString(both.U()));
    EXPECT_EQ(lines[8], ">>");
}

TEST(PdfSecurity, Aes256OutputIsFixedByTheRandomSource)
{
    const TPdfSecuritySettings settings{"lector", "jefe", 15, TPdfEncryptionKind::Aes256};
    // The same random source gives the same key and U, while a different starting byte changes the
    // salts and so U.
    TPdfSecurity a(settings, kFileId, CountingRandom());
    TPdfSecurity b(settings, kFileId, CountingRandom());
    TPdfSecurity c(settings, kFileId, CountingRandom(100));
    EXPECT_EQ(a.Key(), b.Key());
    EXPECT_EQ(a.U(), b.U());
    EXPECT_NE(a.U(), c.U());
    // O and U are each a 32-byte hash followed by two 8-byte salts; OE and UE hold the 32-byte key
    // encrypted, and Perms is one 16-byte block.
    EXPECT_EQ(a.O().size(), 48u);
    EXPECT_EQ(a.U().size(), 48u);
    EXPECT_EQ(a.OE().size(), 32u);
    EXPECT_EQ(a.UE().size(), 32u);
    EXPECT_EQ(a.Perms().size(), 16u);
    const std::string stream = a.EncryptStream("0123456789abcdef", 7);
    EXPECT_EQ(stream.size(), 48u); // vector, the data, a whole block of padding
    EXPECT_EQ(stream, b.EncryptStream("0123456789abcdef", 7));
    // Empty data still gets the 16-byte vector and one full padding block: 32 bytes.
    EXPECT_EQ(a.EncryptStream("", 7).size(), 32u);
}

// ---- the documents that PDF tools open ----

// One page with one line of text and an information dictionary, written with
// the given encryption.
std::string ProtectedPdf(TPdfSecurity& security, const std::string& text, const std::u16string& title)
{
    // Objects are numbered from 1 in the order added: catalog 1, pages 2, page 3, contents 4, font
    // 5, info 6.
    test::TinyPdf pdf;
    pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 200] /Contents 4 0 R"
            " /Resources << /Font << /F1 5 0 R >> >> >>");
    // The contents are encrypted under their own number, 4, and the info strings under 6; any
    // other number derives another key and readers get noise.
    pdf.AddStream("", security.EncryptStream("BT /F1 18 Tf 20 100 Td (" + text + ") Tj ET", 4));
    pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    // The title goes through EncryptText as UTF-16, the producer through EncryptString.
    const int info = pdf.Add("<< /Title " + security.EncryptText(title, 6) + " /Producer " +
                             security.EncryptString("Orvanta", 6) + " >>");
    // Finish takes the identifier and the info number for the trailer, and the security object for
    // /Encrypt.
    return pdf.Finish(kFileId, info, &security);
}

class ProtectedDocument : public ::testing::Test {
protected:
    std::string Write(TPdfSecurity& security)
    {
        const std::string pdf = ProtectedPdf(security, "Secret order 77", u"Pedido 77 \u00F1");
        // Binary mode keeps the encrypted bytes unchanged.
        std::ofstream(FDir.Path() / "doc.pdf", std::ios::binary) << pdf;
        return pdf;
    }
    test::ProcessResult Run(const char* program, std::vector<std::string> args)
    {
        // The document name goes last, and pdftotext also gets "-" so its text goes to standard
        // output.
        args.push_back("doc.pdf");
        if (std::string(program) == "pdftotext")
            args.push_back("-");
        return RunProcess(std::string("/usr/bin/") + program, args, FDir.Path());
    }

    TempFolder FDir{"orvanta-security"};
};

TEST_F(ProtectedDocument, Rc4OpensWithEitherPasswordAndShowsItsRevisionAndPermissions)
{
    // The owner password in the code page: n with tilde is byte F1, as in PDFDocEncoding.
    TPdfSecurity security({"lector", "due\xF1o", kPermitPrint | kPermitCopy}, kFileId);
    const std::string pdf = Write(security);
    EXPECT_EQ(pdf.find("Secret order"), std::string::npos);
    EXPECT_EQ(pdf.find("Orvanta"), std::string::npos);
    // Only the identifier stays visible, in hex.
    EXPECT_NE(pdf.find(BinToHex(kFileId)), std::string::npos);

    for (const char* password : {"--password=lector", "--password=due\xC3\xB1o"}) {
        const auto check = Run("qpdf", {password, "--check"});
        EXPECT_EQ(check.exitCode, 0) << password << check.out << check.err;
        EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos) << check.out;
    }
    const auto wrong = Run("qpdf", {"--password=jefe", "--check"});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("invalid password"), std::string::npos) << wrong.err;

    const auto shown = Run("qpdf", {"--password=lector", "--show-encryption"});
    // P = -44 allows printing and extraction and refuses modifying.
    for (const char* line : {"R = 3\n", "P = -44\n", "print low resolution: allowed\n", "modify other: not allowed\n",
                             "extract for any purpose: allowed\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;

    EXPECT_NE(Run("pdftotext", {"-upw", "lector"}).out.find("Secret order 77"), std::string::npos);
    const auto info = Run("pdfinfo", {"-upw", "lector"});
    EXPECT_NE(info.out.find("Pedido 77 \xC3\xB1"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Producer:        Orvanta"), std::string::npos) << info.out;
}

TEST_F(ProtectedDocument, Rc4WithOnlyAUserPasswordOpensWithIt)
{
    TPdfSecurity security({"lector", "", 15}, kFileId);
    Write(security);
    const auto shown = Run("qpdf", {"--password=lector", "--show-encryption"});
    EXPECT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("P = -4\n"), std::string::npos) << shown.out;
    // With the owner password empty, "lector" also opens the file as owner, and qpdf reports this.
    EXPECT_NE(shown.out.find("Supplied password is owner password"), std::string::npos) << shown.out;
}

TEST_F(ProtectedDocument, Aes256OpensWithItsPasswordsInQpdfAndPdftotext)
{
    // Print only: -4 - 8 - 16 - 32 = -60.
    TPdfSecurity security({"lector", "jefe", kPermitPrint, TPdfEncryptionKind::Aes256}, kFileId);
    const std::string pdf = Write(security);
    EXPECT_EQ(pdf.find("Secret order"), std::string::npos);

    for (const char* password : {"--password=lector", "--password=jefe"}) {
        const auto check = Run("qpdf", {password, "--check"});
        EXPECT_EQ(check.exitCode, 0) << password << check.out << check.err;
    }
    EXPECT_EQ(Run("qpdf", {"--password=lecto", "--check"}).exitCode, 2);
    const auto shown = Run("qpdf", {"--password=lector", "--show-encryption"});
    for (const char* line : {"R = 6\n", "P = -60\n", "stream encryption method: AESv3\n",
                             "string encryption method: AESv3\n", "modify other: not allowed\n"})
        EXPECT_NE(shown.out.find(line), std::string::npos) << line << shown.out;

    EXPECT_NE(Run("pdftotext", {"-upw", "lector"}).out.find("Secret order 77"), std::string::npos);
    // -opw opens the file with the owner password, while "jefe!" as user password yields no text.
    EXPECT_NE(Run("pdftotext", {"-opw", "jefe"}).out.find("Secret order 77"), std::string::npos);
    EXPECT_EQ(Run("pdftotext", {"-upw", "jefe!"}).out.find("Secret order 77"), std::string::npos);
    const auto info = Run("pdfinfo", {"-upw", "lector"});
    EXPECT_NE(info.out.find("Pedido 77 \xC3\xB1"), std::string::npos) << info.out;
}

} // namespace
} // namespace orv
