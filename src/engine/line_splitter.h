#pragma once
// Splits a byte stream into text lines: a line ends at LF or CR LF, a CR not
// followed by LF is dropped, every other byte (Ctrl-Z included) is kept, and
// reading past the end yields empty lines. A line keeps its first
// kLongestKeptLine characters and the rest is read over and only counted, so
// that one buffer of fixed size plus one short line is all the reader holds,
// whatever the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace setup {

// The most of a line kept: the most the path box shows, and longer than any
// Windows path, so nothing a line can name is lost.
constexpr std::size_t kLongestKeptLine = 32767;

// Where the bytes come from. read() returns 0 at the end and raises SetupError
// on a read failure.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
};

class LineSplitter {
public:
    explicit LineSplitter(std::unique_ptr<ByteSource> source, std::size_t bufferSize = 64 * 1024);

    // The next line without its ending, cut to kLongestKeptLine characters;
    // "" once the stream is exhausted.
    std::string nextLine();
    // The length the last line had before it was cut (lone CRs not counted).
    std::uint64_t lastLineLength() const { return lastLineLength_; }
    bool lastLineCut() const { return lastLineLength_ > kLongestKeptLine; }
    bool atEnd() const { return exhausted_ && pos_ == len_; }

private:
    bool fill();

    std::unique_ptr<ByteSource> source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    bool exhausted_ = false;
    std::uint64_t lastLineLength_ = 0;
};

}  // namespace setup
