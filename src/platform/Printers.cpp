#include "platform/Printers.h"

#include "platform/Exception.h"
#include "platform/PlatformMessages.h"

#include <cups/cups.h>
#include <dlfcn.h>

namespace orv {
namespace {

// The print system's library, opened only when a printer list is asked for:
// it brings some thirty libraries of its own (TLS, Kerberos, service
// discovery), whose loading every process would otherwise pay at start-up.
// Kept loaded once opened, since those libraries do not all unload cleanly.
class TCupsLibrary {
public:
    TCupsLibrary() : FHandle(dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
    {
        if (FHandle) {
            GetDests = reinterpret_cast<decltype(&cupsGetDests2)>(dlsym(FHandle, "cupsGetDests2"));
            FreeDests = reinterpret_cast<decltype(&cupsFreeDests)>(dlsym(FHandle, "cupsFreeDests"));
        }
    }
    ~TCupsLibrary()
    {
        if (FHandle)
            dlclose(FHandle);
    }
    TCupsLibrary(const TCupsLibrary&) = delete;
    TCupsLibrary& operator=(const TCupsLibrary&) = delete;

    bool Usable() const { return GetDests && FreeDests; }

    decltype(&cupsGetDests2) GetDests = nullptr;
    decltype(&cupsFreeDests) FreeDests = nullptr;

private:
    void* FHandle;
};

} // namespace

TPrinter::TPrinter()
{
    // Without the library the print system is as unreachable as without a server.
    const TCupsLibrary cups;
    if (!cups.Usable())
        return;
    cups_dest_t* dests = nullptr;
    const int count = cups.GetDests(CUPS_HTTP_DEFAULT, &dests);
    for (int i = 0; i < count; ++i) {
        if (dests[i].is_default)
            FIndex = i;
        FPrinters.emplace_back(dests[i].name);
    }
    cups.FreeDests(count, dests);
}

TPrinter::TPrinter(std::vector<std::string> printers, int defaultIndex)
    : FPrinters(std::move(printers)), FIndex(defaultIndex)
{
}

void TPrinter::SetPrinterIndex(int index)
{
    if (index < -1 || index >= static_cast<int>(FPrinters.size()))
        throw Exception(platmsg::PrinterIndexOutOfRange);
    FIndex = index;
}

const std::string& TPrinter::CurrentName() const
{
    if (FIndex < 0 || FIndex >= static_cast<int>(FPrinters.size()))
        throw Exception(platmsg::NoDefaultPrinter);
    return FPrinters[static_cast<std::size_t>(FIndex)];
}

} // namespace orv
