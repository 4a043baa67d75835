#pragma once
// The bridge between the manifest's 8-bit text and host file names. On Linux
// both are bytes. On Windows the manifest (and the command line of a console
// program using the "A" entry point) is in the ANSI code page, which is what
// Setup.exe passes to the file functions, while std::filesystem speaks UTF-16.
#include <filesystem>
#include <string>

namespace setupcheck {

// A host path for 8-bit text written as in a manifest. On Linux the text is
// taken in the manifest's code page and turned into UTF-8.
std::filesystem::path hostPath(const std::string& ansiText);

// A host path as 8-bit text; on Windows characters that the ANSI code page
// lacks come out as "?", which no file name may hold. On Linux a UTF-8 name
// comes out in the manifest's code page, and any other name as its bytes.
std::string ansiText(const std::filesystem::path& path);

}  // namespace setupcheck
