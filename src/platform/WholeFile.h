// Files read or written whole. Writing is all or nothing: the content goes to
// a partial file beside it, which takes the file's place only once everything
// is written.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace orv {

// Calls Write with a stream on the partial file, then renames it over
// FileName. Whatever fails (creating, writing, renaming, an exception of
// Write) removes the partial file and leaves an existing file unchanged.
void WriteFileWhole(const std::string& fileName, const std::function<void(std::ostream&)>& write);

// The file's bytes, read in one piece sized from the file; a file that cannot
// be opened or read (a folder, say) raises Exception with its name and reason.
std::string ReadFileWhole(const std::string& fileName);

} // namespace orv
