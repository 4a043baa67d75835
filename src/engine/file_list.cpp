/*
 * Reads entries on demand: the open splitter is the reader's whole state, and once it is dropped
 * the list has ended.
 */
#include "file_list.h"

#include "text_rules.h"

namespace setup {

FileListReader::FileListReader(TextFileReader& textFiles, const std::string& manifestPath)
    : lines_(textFiles.openTextFile(manifestPath)) {
    for (int header = 0; header < 4; ++header) lines_->nextLine();
}

std::optional<std::string> FileListReader::next() {
    if (!lines_) return std::nullopt;
    std::string line = lines_->nextLine();
    // Text after the first blank line is never handed out.
    if (isBlank(line)) {
        close();
        return std::nullopt;
    }
    return line;
}

}  // namespace setup
