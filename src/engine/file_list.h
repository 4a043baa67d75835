#pragma once
// Walks the manifest's file list: opens the manifest named, skips the four
// header lines, and hands out one entry a call until the first
// line that is blank after trimming (or the end of the file).
#include <memory>
#include <optional>
#include <string>

#include "text_file_roles.h"

namespace setup {

class FileListReader {
public:
    FileListReader(TextFileReader& textFiles, const std::string& manifestPath);

    // The next entry, unchanged; nullopt once the list has ended (and ever after).
    std::optional<std::string> next();
    // Closes the manifest; next() then reports the end.
    void close() { lines_.reset(); }

private:
    std::unique_ptr<LineSplitter> lines_;
};

}  // namespace setup
