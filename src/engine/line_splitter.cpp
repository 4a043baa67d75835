#include "line_splitter.h"

#include <algorithm>

namespace setup {

LineSplitter::LineSplitter(std::unique_ptr<ByteSource> source, std::size_t bufferSize)
    : source_(std::move(source)), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool LineSplitter::fill() {
    if (pos_ < len_) return true;
    if (exhausted_) return false;
    pos_ = 0;
    len_ = source_->read(buffer_.data(), buffer_.size());
    if (len_ == 0) exhausted_ = true;
    return len_ > 0;
}

std::string LineSplitter::nextLine() {
    std::string line;
    std::uint64_t length = 0;
    while (fill()) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + len_;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        const std::size_t count = static_cast<std::size_t>(stop - begin);
        // Past the kept part the bytes are only counted: the line still ends
        // where the file ends it.
        line.append(begin, std::min(count, kLongestKeptLine - line.size()));
        length += count;
        pos_ += count;
        if (stop == end) continue;
        ++pos_;
        if (*stop == '\n') break;
        // A CR ends the line only when LF follows it; a lone CR is dropped.
        if (fill() && buffer_[pos_] == '\n') {
            ++pos_;
            break;
        }
    }
    lastLineLength_ = length;
    return line;
}

}  // namespace setup
