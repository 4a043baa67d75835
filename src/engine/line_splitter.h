#pragma once
// Splits a byte stream into text lines: a line ends at LF or CR LF, a CR not
// followed by LF is dropped, every other byte (Ctrl-Z included) is kept, lines
// may be of any length, and reading past the end yields empty lines. It holds
// one buffer of fixed size plus the line being built, so memory follows the
// longest line, not the file. A line longer than the buffer is measured first
// where the source can go back, and then read into a string made once at its
// full size: it costs its own length, not the up to twice as much that growing
// by doubling holds while it copies.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace setup {

// Where the bytes come from. read() returns 0 at the end and raises SetupError
// on a read failure.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(char* buffer, std::size_t size) = 0;
    // Whether seek() works (a file on disk: yes; a pipe: no).
    virtual bool canSeek() const { return false; }
    // Goes to the byte at `offset` from the start; raises SetupError on failure.
    virtual void seek(std::uint64_t /*offset*/) {}
};

class LineSplitter {
public:
    explicit LineSplitter(std::unique_ptr<ByteSource> source, std::size_t bufferSize = 64 * 1024);

    // The next line without its ending; "" once the stream is exhausted.
    std::string nextLine();
    bool atEnd() const { return exhausted_ && pos_ == len_; }

private:
    bool fill();
    // The bytes from here to the line's LF (or the end), read ahead and then
    // gone back over.
    std::uint64_t measureRestOfLine();

    std::unique_ptr<ByteSource> source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t len_ = 0;
    std::uint64_t bufferStart_ = 0;  // where buffer_[0] lies in the source
    bool exhausted_ = false;
};

}  // namespace setup
