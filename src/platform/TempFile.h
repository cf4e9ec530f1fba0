// A temporary file for the process's own use: made with mode 0600 under a
// unique name that is removed at once, so that only the open descriptor keeps
// the file alive. Nothing is left behind however the process ends.
#pragma once

#include <fstream>
#include <string>
#include <string_view>

namespace orv {

// The folder for temporary files, ending with the path delimiter: Preferred
// when it is set and exists, otherwise the system's temporary folder.
std::string TempFolderOr(const std::string& preferred);

class TempFile {
public:
    // Creates the file in Folder with a name that begins with Prefix; fails
    // with the file creation error.
    TempFile(const std::string& folder, std::string_view prefix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // The name the file was made under; no file has it any more.
    const std::string& FileName() const { return FFileName; }
    std::fstream& Stream() { return FStream; }

private:
    std::string FFileName;
    int FDescriptor = -1;
    std::fstream FStream;
};

} // namespace orv
