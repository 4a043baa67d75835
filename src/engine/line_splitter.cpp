#include "line_splitter.h"

#include <algorithm>

namespace setup {

LineSplitter::LineSplitter(std::unique_ptr<ByteSource> source, std::size_t bufferSize)
    : source_(std::move(source)), buffer_(std::max<std::size_t>(bufferSize, 1)) {}

bool LineSplitter::fill() {
    if (pos_ < len_) return true;
    if (exhausted_) return false;
    bufferStart_ += len_;
    pos_ = 0;
    len_ = source_->read(buffer_.data(), buffer_.size());
    if (len_ == 0) exhausted_ = true;
    return len_ > 0;
}

std::uint64_t LineSplitter::measureRestOfLine() {
    const std::uint64_t resumeAt = bufferStart_ + len_;
    std::uint64_t count = 0;
    for (pos_ = len_; fill(); pos_ = len_) {
        const char* begin = buffer_.data();
        const char* end = begin + len_;
        const char* lf = std::find(begin, end, '\n');
        count += static_cast<std::uint64_t>(lf - begin);
        if (lf != end) break;
    }
    source_->seek(resumeAt);
    bufferStart_ = resumeAt;
    pos_ = len_ = 0;
    exhausted_ = false;
    return count;
}

std::string LineSplitter::nextLine() {
    std::string line;
    bool measured = false;
    while (fill()) {
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + len_;
        const char* stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        line.append(begin, stop);
        pos_ += static_cast<std::size_t>(stop - begin);
        if (stop == end) {
            // Lines up to the buffer's size grow as strings do; a longer one is
            // measured once and given its full size at once.
            if (!measured && line.size() >= buffer_.size() && source_->canSeek()) {
                measured = true;
                const std::uint64_t rest = measureRestOfLine();
                line.reserve(line.size() + static_cast<std::size_t>(rest));
            }
            continue;
        }
        ++pos_;
        if (*stop == '\n') return line;
        // A CR ends the line only when LF follows it; a lone CR is dropped.
        if (fill() && buffer_[pos_] == '\n') {
            ++pos_;
            return line;
        }
    }
    return line;
}

}  // namespace setup
