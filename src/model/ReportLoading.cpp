// TfrxReport: loading and saving templates, and reporting what went wrong.

#include "model/Report.h"

#include "model/Compressor.h"
#include "model/LoadingMessages.h"
#include "model/Pages.h"
#include "platform/Console.h"
#include "platform/FileErrors.h"
#include "platform/MessageText.h"
#include "platform/PasswordDialog.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/WholeFile.h"
#include "xml/XmlError.h"
#include "xml/XmlReader.h"

#include <cerrno>
#include <fstream>
#include <mutex>

namespace orv {

namespace {

// The name a new data page takes unless another object or component already has it.
constexpr const char* kDataPageName = "Data";
constexpr const char* kRootElement = "TfrxReport";
// Dialog components gathered onto a new data page stand in one row.
constexpr long double kDialogRowLeft = 60;
// Example: three dialog components stand at left 60, 124 and 188, all at top 20.
constexpr long double kDialogRowStep = 64;
constexpr long double kDialogRowTop = 20;
// How a password is kept in a template: each character lowered by this.
constexpr unsigned char kPasswordShift = 10;

// Reading a component tree with ThreadSafeMode on holds this lock.
std::mutex& TreeReadLock()
{
    // One lock shared by every report in the process.
    static std::mutex lock;
    return lock;
}

// The sum wraps through unsigned char, so a shift by +10 and then by -10 gives back every byte.
std::string ShiftText(const std::string& text, int by)
{
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(static_cast<unsigned char>(c) + by);
    return out;
}

// Lines joined with CRLF between them and none at the end; an empty list gives an empty text.
std::string JoinLines(const TStringList& lines)
{
    std::string text;
    for (const std::string& line : lines.Lines()) {
        if (!text.empty())
            text += "\r\n";
        text += line;
    }
    return text;
}

// The settings of the program that a template never overrides.
struct ProgramSettings {
    // Taken before the template is read; Restore puts the values back afterwards.
    explicit ProgramSettings(const TfrxReport& r)
        : Engine(r.EngineOptions), Preview(r.PreviewOptions), IniFile(r.IniFile), PreviewLink(r.Preview),
          OldStyleProgress(r.OldStyleProgress), ShowProgress(r.ShowProgress), StoreInDFM(r.StoreInDFM)
    {
    }

    // The template keeps its say on how nulls, division by zero and the
    // second pass are handled, and on how the outline and cache look.
    void Restore(TfrxReport& r) const
    {
        // Starts from the program's engine options and takes back only the three fields the
        // template keeps.
        TfrxEngineOptions engine = Engine;
        engine.ConvertNulls = r.EngineOptions.ConvertNulls;
        engine.IgnoreDevByZero = r.EngineOptions.IgnoreDevByZero;
        engine.DoublePass = r.EngineOptions.DoublePass;
        r.EngineOptions = engine;
        TfrxPreviewOptions preview = Preview;
        preview.OutlineVisible = r.PreviewOptions.OutlineVisible;
        preview.OutlineWidth = r.PreviewOptions.OutlineWidth;
        preview.OutlineExpand = r.PreviewOptions.OutlineExpand;
        preview.PagesInCache = r.PreviewOptions.PagesInCache;
        preview.ThumbnailVisible = r.PreviewOptions.ThumbnailVisible;
        r.PreviewOptions = preview;
        r.IniFile = IniFile;
        r.Preview = PreviewLink;
        r.OldStyleProgress = OldStyleProgress;
        r.ShowProgress = ShowProgress;
        r.StoreInDFM = StoreInDFM;
    }

    TfrxEngineOptions Engine;
    TfrxPreviewOptions Preview;
    std::string IniFile;
    TComponentLink<TComponent> PreviewLink;
    bool OldStyleProgress;
    bool ShowProgress;
    bool StoreInDFM;
};

// The name of the document's outermost element, the stream left where it
// was; empty when the stream cannot go back or the text is not a document
// with an element (reading it then says what is wrong).
std::string RootElementName(std::istream& stream)
{
    const auto start = stream.tellg();
    // A stream that cannot report its position gives an empty name, so ReadTemplate does not
    // reject it.
    if (start < 0)
        return "";
    std::string name, attributes;
    try {
        TfrxXMLReader reader(stream);
        reader.ReadHeaderTag();
        reader.ReadTag(name, attributes);
    } catch (const TfrxInvalidXMLException&) {
        // On invalid XML the name is emptied; the full read then raises the error itself.
        name.clear();
    }
    // The error state is cleared first, otherwise seekg would fail on a stream the reader left at
    // end or failed.
    stream.clear();
    stream.seekg(start);
    // A self-closing root such as <TfrxReport/> reads with a trailing slash; a name starting with
    // a slash is a closing tag and counts as none.
    if (name.ends_with('/'))
        name.pop_back();
    return name.starts_with('/') ? "" : name;
}

// A document whose outermost element is not a report's.
class ENotATemplate : public Exception {
public:
    using Exception::Exception;
};

} // namespace

void TfrxReport::ReportFailure(const std::string& text)
{
    // Only simReThrow leaves by an exception; the other modes return normally.
    switch (EngineOptions.NewSilentMode) {
    case simMessageBoxes:
        ShowMessageBox(msg::mbError, text);
        break;
    case simSilent:
        break;
    case simReThrow:
        throw Exception(text);
    }
}

void TfrxReport::ReportErrors()
{
    // A heading line, then each collected error on its own line.
    ReportFailure(std::string(msg::clErrors) + "\r\n" + JoinLines(FErrors));
}

TfrxTemplateLoad TfrxReport::LoadTemplateFromStream(std::istream& stream)
{
    // Errors of an earlier load are dropped first.
    ClearErrors();
    std::unique_ptr<TfrxCustomCompressor> compressor;
    std::istream* source = &stream;
    if (TfrxCompressorClass cls = CompressorClass()) {
        compressor = cls(TfrxCompressedDocument::Template);
        try {
            // When Decompress returns false, the template is read from the stream as given.
            if (compressor->Decompress(stream))
                source = &compressor->Stream();
        } catch (const Exception& e) {
            // The report keeps what it held: nothing has been reset yet.
            AddError(msg::clDecompressError);
            AddError(e.what());
            ReportErrors();
            return {TfrxLoadResult::NotATemplate, msg::clDecompressError};
        }
    }

    TfrxTemplateLoad result;
    const ProgramSettings settings(*this);
    LoadingInProgress = true;
    try {
        ReadTemplate(*source);
    } catch (const TfrxInvalidXMLException& e) {
        AddError(e.what());
        result = {TfrxLoadResult::NotATemplate, e.what()};
    } catch (const ENotATemplate& e) {
        AddError(e.what());
        result = {TfrxLoadResult::NotATemplate, e.what()};
    } catch (const Exception& e) {
        AddError(e.what());
    }
    LoadingInProgress = false;
    // The compressor goes only after the read, since source may point into its stream.
    compressor.reset();
    // An ancestor name is always an error; the result changes only when still Loaded, so
    // NotATemplate wins over NeedsAncestor.
    if (!ParentReport.empty()) {
        const std::string text = FormatMessage(msg::AncestorNotSupported, {ParentReport});
        AddError(text);
        if (result.Result == TfrxLoadResult::Loaded)
            result = {TfrxLoadResult::NeedsAncestor, text};
    }
    // Runs even after a failed read, so the report always has a data page.
    EnsureDataPage();
    settings.Restore(*this);
    // A template keeps the password lowered by kPasswordShift; this raises it back to its plain
    // form.
    ReportOptions.Password = ShiftText(ReportOptions.Password, kPasswordShift);

    // With ThreadSafeMode on, no password is asked at all.
    if (!EngineOptions.ThreadSafeMode && !CheckPassword()) {
        // CheckPassword has already reported the error; the report is left empty.
        Clear();
        return {TfrxLoadResult::NeedsPassword, msg::InvalidPassword};
    }
    // Every collected error is reported once, together.
    if (FErrors.Count() > 0)
        ReportErrors();
    return result;
}

void TfrxReport::ReadTemplate(std::istream& stream)
{
    const std::string root = RootElementName(stream);
    // An empty root name is let through, so LoadFromStream can say what is wrong with the text.
    if (!root.empty() && !SameText(root, kRootElement)) {
        // The report is emptied before the rejection is raised.
        Clear();
        throw ENotATemplate(FormatMessage(msg::NotATemplate, {root}));
    }
    if (!EngineOptions.ThreadSafeMode) {
        LoadFromStream(stream);
        return;
    }
    std::lock_guard guard(TreeReadLock());
    LoadFromStream(stream);
}

void TfrxReport::EnsureDataPage()
{
    for (TfrxComponent* child : Objects())
        if (dynamic_cast<TfrxDataPage*>(child))
            return;
    // The page is created with the report as its owner and moved to the first place among its
    // children.
    auto* page = new TfrxDataPage(this);
    MoveChild(page, 0);
    if (FindObject(kDataPageName) || FindComponent(kDataPageName))
        page->MakeUniqueName();
    else
        page->SetName(kDataPageName);
    long double left = kDialogRowLeft;
    // Each dialog component anywhere in the tree is moved onto the new page, in a row.
    for (TfrxComponent* c : AllObjects()) {
        if (!dynamic_cast<TfrxDialogComponent*>(c))
            continue;
        c->SetParent(page);
        c->SetLeft(left);
        c->SetTop(kDialogRowTop);
        left += kDialogRowStep;
    }
}

bool TfrxReport::CheckPassword()
{
    const std::string& password = ReportOptions.Password;
    // No password, or the one accepted last, needs no prompt.
    if (password.empty() || password == FAcceptedPassword)
        return true;
    const std::optional<std::string> answer = InputPassword();
    // A cancelled dialog (no answer) fails like a wrong answer.
    if (!answer || *answer != password) {
        AddError(msg::InvalidPassword);
        ReportErrors();
        return false;
    }
    FAcceptedPassword = password;
    return true;
}

bool TfrxReport::LoadFromFile(const std::string& fileName, bool raiseIfMissing)
{
    // Cleared before the file is checked, so a missing file leaves an empty report.
    Clear();
    FFileName.clear();
    const bool exists = FileExists(fileName);
    // Missing and not asked to raise: false, with FileName empty.
    if (!exists && !raiseIfMissing)
        return false;
    // A folder opens as a stream here, and would read as an empty one.
    if (DirectoryExists(fileName))
        throw Exception(FileOpenErrorText(fileName, EISDIR));
    std::ifstream file(fileName, std::ios::binary);
    if (!file.is_open())
        throw Exception(FileOpenErrorText(fileName, errno));
    FFileName = fileName;
    LoadTemplateFromStream(file);
    // Reached only when the file opened, so a missing file with raiseIfMissing has already raised
    // here.
    return exists;
}

void TfrxReport::SaveTemplateToStream(std::ostream& stream, bool saveChildren, bool writeAllValues)
{
    std::unique_ptr<TfrxCustomCompressor> compressor;
    // Compressed only when the option is set and a compressor class is registered; otherwise the
    // tree goes straight to stream.
    if (ReportOptions.Compressed)
        if (TfrxCompressorClass cls = CompressorClass())
            compressor = cls(TfrxCompressedDocument::Template);
    std::ostream& target = compressor ? static_cast<std::ostream&>(compressor->Stream()) : stream;

    const std::string password = ReportOptions.Password;
    const TComponentLink<TComponent> preview = Preview;
    // The password is lowered for storage and the preview link cleared so it is not written; both
    // are restored afterwards, also on failure.
    ReportOptions.Password = ShiftText(password, -kPasswordShift);
    Preview.Set(nullptr);
    try {
        SaveToStream(target, saveChildren, writeAllValues);
    } catch (...) {
        ReportOptions.Password = password;
        Preview = preview;
        throw;
    }
    ReportOptions.Password = password;
    Preview = preview;
    if (compressor)
        compressor->Compress(stream);
}

void TfrxReport::SaveTemplateToFile(const std::string& fileName)
{
    // Children are always written; writeAllValues stays at its default of false.
    WriteFileWhole(fileName, [this](std::ostream& out) { SaveTemplateToStream(out, true); });
}

} // namespace orv
