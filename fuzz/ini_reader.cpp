// The job's INI file from any bytes: every key of the section it reads.
#include "FuzzSupport.h"
#include "platform/IniFile.h"
#include "platform/TempFile.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    char name[] = "/tmp/orvanta-fuzz-ini-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return 0;
    {
        std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    }
    const orv::TIniFile ini(name);
    for (const char* key : {"dbhost", "dbname", "dbport", "locale", "dbuser"})
        ini.ReadString("GENERAL", key, "");
    close(fd);
    unlink(name);
    return 0;
}
