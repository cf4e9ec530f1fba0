/*
 * Keeps the process-wide printer list, read once from the system's printer names, with one virtual
 * printer when the system lists none. SetPrinterIndex calls Init on a printer before making it
 * current. Init builds the printer's bin and paper lists once, then applies its default paper
 * through SetViewParams. ApplyPrinterDefaults copies the current printer's default paper and
 * orientation onto a page.
 */
#include "engine/ReportPrinters.h"

#include "engine/PrinterMessages.h"
#include "model/PaperTable.h"
#include "platform/Exception.h"
#include "platform/MessageText.h"
#include "platform/PlatformMessages.h"
#include "platform/Printers.h"
#include "platform/Text.h"

#include <utility>

namespace orv {

namespace {

constexpr int kDefaultBin = 7;
constexpr long double kPrintableMargin = 5;

} // namespace

TfrxCustomPrinter::TfrxCustomPrinter(std::string name, std::string port)
    : FName(std::move(name)), FPort(std::move(port))
{
}

void TfrxCustomPrinter::Init()
{
    if (FInitialized)
        return;
    // The flag is set first, so later selections of this printer keep its lists and current paper
    // instead of rebuilding them.
    FInitialized = true;
    Bins = {{msg::prDefault, kDefaultBin}};
    Papers = {{msg::prCustom, PaperCustom}};
    // Every code of the paper table follows the custom entry, with an empty name.
    for (int code : PaperCodes())
        Papers.push_back({"", code});
    SetViewParams(DefPaper, DefPaperWidth, DefPaperHeight, DefOrientation);
}

void TfrxCustomPrinter::SetViewParams(int paperSize, long double paperWidth, long double paperHeight,
                                      TPrinterOrientation orientation)
{
    long double w = 0, h = 0;
    // A code the table does not know (PaperDimensions fails) falls through to the custom branch,
    // like PaperCustom itself.
    if (paperSize != PaperCustom && PaperDimensions(paperSize, w, h)) {
        Paper = paperSize;
        // Only table sizes are exchanged: A4 at 210 × 297 becomes 297 × 210, while a custom width
        // and height are kept as given.
        if (orientation == poLandscape)
            std::swap(w, h);
    } else {
        Paper = PaperCustom;
        w = paperWidth;
        h = paperHeight;
    }
    PaperWidth = w;
    PaperHeight = h;
    Orientation = orientation;
    // Every call resets all four printable margins to 5 mm.
    LeftMargin = TopMargin = RightMargin = BottomMargin = kPrintableMargin;
}

TfrxVirtualPrinter::TfrxVirtualPrinter() : TfrxCustomPrinter(msg::prVirtual, "") {}

TfrxPrinters::TfrxPrinters(const TPrinter& system)
{
    for (const std::string& name : system.Printers())
        FPrinters.push_back(std::make_unique<TfrxPrinter>(name, ""));
    if (FPrinters.empty())
        FPrinters.push_back(std::make_unique<TfrxVirtualPrinter>());
    // A system index outside the list falls back to the first printer, which is the virtual
    // printer when the system listed none.
    FDefaultIndex = system.PrinterIndex() >= 0 && system.PrinterIndex() < Count() ? system.PrinterIndex() : 0;
    SetPrinterIndex(-1);
}

TfrxCustomPrinter& TfrxPrinters::Item(int index) const
{
    // SetPrinterIndex calls this before it assigns FIndex, so a bad index throws and leaves the
    // current printer as it was.
    if (index < 0 || index >= Count())
        throw Exception(FormatMessage(platmsg::ListIndexOutOfBounds, {index}));
    return *FPrinters[static_cast<std::size_t>(index)];
}

int TfrxPrinters::IndexOf(const std::string& name) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FPrinters[static_cast<std::size_t>(i)]->Name(), name))
            return i;
    return -1;
}

void TfrxPrinters::SetPrinterIndex(int index)
{
    // Only -1 means the default; other negative numbers reach Item and raise.
    const int chosen = index == -1 ? FDefaultIndex : index;
    Item(chosen).Init();
    FIndex = chosen;
}

TfrxPrinters& frxPrinters()
{
    // A function-local static, built on the first call; C++ makes that construction run once even
    // when threads race.
    static TfrxPrinters printers{TPrinter()};
    return printers;
}

void ApplyPrinterDefaults(TfrxReportPage& page)
{
    const TfrxCustomPrinter& printer = frxPrinters().Printer();
    // The page gets 10 mm margins, not the printer's 5 mm printable margins.
    page.LeftMargin = page.RightMargin = page.TopMargin = page.BottomMargin = 10;
    page.SetOrientation(printer.DefOrientation);
    page.SetPaperSize(printer.DefPaper);
    // Only a custom default paper carries its own width and height; a table code brings its size
    // through SetPaperSize.
    if (printer.DefPaper == PaperCustom) {
        page.SetPaperWidth(printer.DefPaperWidth);
        page.SetPaperHeight(printer.DefPaperHeight);
    }
    page.UpdatePixelSize();
}

} // namespace orv
