#pragma once
// The text-file roles: reading the manifest, and writing the removal script in
// the code page its interpreter reads. Every failure raises SetupError.
#include <memory>
#include <string>
#include <vector>

#include "line_splitter.h"

namespace setup {

class TextFileReader {
public:
    virtual ~TextFileReader() = default;

    // Opens an existing text file for reading; raises the I/O error when it
    // cannot (for example "I/O error 32" while another program writes it).
    virtual std::unique_ptr<LineSplitter> openTextFile(const std::string& path) = 0;
};

class TextFileWriter {
public:
    virtual ~TextFileWriter() = default;

    // Writes the lines, each ended by CR LF, and closes the file even when a
    // write fails. With createNew the file must not exist yet (no file someone
    // else made is ever written into); otherwise it is created or truncated.
    // Raises the I/O error on any failure.
    virtual void writeTextFile(const std::string& path, const std::vector<std::string>& lines,
                               bool createNew) = 0;
    // The same text in the code page in which the command interpreter reads
    // batch files (the OEM one). Raises when a character has no equivalent.
    virtual std::string toBatchCodePage(const std::string& ansiText) = 0;
};

}  // namespace setup
