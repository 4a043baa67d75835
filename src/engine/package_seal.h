#pragma once
// The package's seal: a section of Setup.ini after the end of the file list
// that names each listed file with its size and SHA-256, so that a package
// cut short, damaged or changed is refused before anything is installed.
//
//   Demo.exe            <- the list, ended by its first blank line
//   Readme.txt
//
//   [Files]
//   <64 hex digits> <size in bytes> Demo.exe
//   <64 hex digits> <size in bytes> Readme.txt
//
// Every Setup.exe reads the list only up to its blank line, so older ones
// install a sealed package as before. The section holds one line per entry,
// in the list's order and with the entry as the list writes it (the name is
// the rest of the line, spaces and all), and ends at a blank line or at the
// end of the file; lines between the list's end and "[Files]" are ignored.
// Read in step with the list, it needs no more memory for a million entries
// than for one.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "line_splitter.h"
#include "text_file_roles.h"

namespace setup {

extern const char* const kSealHeading;  // "[Files]"
constexpr std::size_t kSha256HexLength = 64;

struct SealedFile {
    // False for a line that is not "hash size name"; `name` is then the line.
    bool wellFormed = false;
    std::string sha256;  // 64 lower-case hex digits
    std::uint64_t size = 0;
    std::string name;
};

// One line of the section, or a line that is not one (wellFormed false). Hex
// digits may be of either case; the hash is kept in lower case.
SealedFile parseSealLine(const std::string& line);
// The line for a file: "hash size name".
std::string sealLine(const std::string& sha256, std::uint64_t size, const std::string& name);

// Walks the section of a manifest: opens it, reads over the header and the
// list, and finds "[Files]" after the list's end.
class SealReader {
public:
    SealReader(TextFileReader& textFiles, const std::string& manifestPath);
    // The same over lines already opened (setupcheck reads its own files).
    explicit SealReader(std::unique_ptr<LineSplitter> lines);

    // True when the manifest has the section (with or without lines in it).
    bool sealed() const { return sealed_; }
    // The section's next line; nullopt at its end (and ever after).
    std::optional<SealedFile> next();
    void close() { lines_.reset(); }

private:
    void findSection();

    std::unique_ptr<LineSplitter> lines_;
    bool sealed_ = false;
};

}  // namespace setup
