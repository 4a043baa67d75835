// Splits arbitrary bytes with LineSplitter and compares every line with the
// plain reference split. The first two bytes choose the splitter's buffer size,
// the longest read the source returns, so that a CR LF pair falls across
// buffer and read boundaries as it does in real files.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "line_splitter.h"
#include "reference_rules.h"

namespace {

// Hands out the bytes in reads of at most maxRead bytes.
class ChoppedSource : public setup::ByteSource {
public:
    ChoppedSource(const char* data, std::size_t size, std::size_t maxRead)
        : data_(data), size_(size), maxRead_(maxRead) {}

    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, maxRead_, size_ - pos_});
        std::memcpy(buffer, data_ + pos_, n);
        pos_ += n;
        return n;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t maxRead_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t bufferSize = data[0] % 17;  // 0 asks for the smallest buffer
    const std::size_t maxRead = data[1] % 9 + 1;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    setup::LineSplitter splitter(std::make_unique<ChoppedSource>(text.data(), text.size(), maxRead),
                                 bufferSize);
    for (const std::string& expected : reference::lines(text)) {
        if (splitter.nextLine() != expected) std::abort();
    }
    // Past the end every line is empty, and the splitter knows it is at the end.
    for (int i = 0; i < 3; ++i) {
        if (!splitter.nextLine().empty()) std::abort();
    }
    if (!splitter.atEnd()) std::abort();
    return 0;
}
