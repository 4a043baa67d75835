#include "line_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setup_error.h"

namespace setup {
namespace {

// Hands out the text in pieces of a fixed size, so line ends fall across reads;
// it can go back, as a file on disk can, or not, as a pipe cannot.
class StringSource : public ByteSource {
public:
    StringSource(std::string text, std::size_t piece, bool seekable = false)
        : text_(std::move(text)), piece_(piece), seekable_(seekable) {}
    std::size_t read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, piece_, text_.size() - pos_});
        text_.copy(buffer, n, pos_);
        pos_ += n;
        return n;
    }
    bool canSeek() const override { return seekable_; }
    void seek(std::uint64_t offset) override {
        ASSERT_TRUE(seekable_);
        pos_ = std::min<std::size_t>(static_cast<std::size_t>(offset), text_.size());
    }

private:
    std::string text_;
    std::size_t piece_;
    bool seekable_;
    std::size_t pos_ = 0;
};

std::vector<std::string> splitAll(const std::string& text, std::size_t piece, std::size_t buffer, int lines,
                                  bool seekable = false) {
    LineSplitter splitter(std::make_unique<StringSource>(text, piece, seekable), buffer);
    std::vector<std::string> result;
    for (int i = 0; i < lines; ++i) result.push_back(splitter.nextLine());
    return result;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the next lines, including empty ones past the end
};

class LineSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitterTest, SplitsTheSameWhateverTheReadSizes) {
    const SplitCase& c = GetParam();
    for (bool seekable : {false, true})
        for (std::size_t piece : {1, 2, 3, 7, 4096})
            for (std::size_t buffer : {1, 2, 5, 65536})
                EXPECT_EQ(splitAll(c.text, piece, buffer, static_cast<int>(c.lines.size()), seekable), c.lines)
                    << c.name << " piece " << piece << " buffer " << buffer << (seekable ? " seekable" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LineSplitterTest,
    ::testing::Values(SplitCase{"lf", "a\nb\n", {"a", "b", "", ""}},
                      SplitCase{"crlf", "a\r\nb\r\n", {"a", "b", ""}},
                      SplitCase{"mixed", "a\r\nb\nc", {"a", "b", "c", ""}},
                      SplitCase{"lone cr dropped", "a\rb\r\nc", {"ab", "c", ""}},
                      SplitCase{"cr at end", "a\r", {"a", ""}},
                      SplitCase{"cr cr lf", "a\r\r\nb", {"a", "b"}},
                      SplitCase{"ctrl-z kept", "a\x1a" "b\n\x1a\nc", {"a\x1a" "b", "\x1a", "c", ""}},
                      SplitCase{"empty lines kept", "\n\n\na", {"", "", "", "a", ""}},
                      SplitCase{"nul kept", std::string("a\0b\n", 4), {std::string("a\0b", 3), ""}},
                      SplitCase{"empty file", "", {"", "", ""}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(LineSplitterLongLines, ALineLongerThanTheBufferComesBackWhole) {
    const std::string longLine(1'000'000, 'x');
    for (bool seekable : {false, true})
        EXPECT_EQ(splitAll(longLine + "\r\nnext", 4096, 1000, 3, seekable),
                  (std::vector<std::string>{longLine, "next", ""}));
}

// From a source that can go back, a long line is made at its full size once:
// no room left over from growing by doubling.
TEST(LineSplitterLongLines, ALongLineFromAFileTakesItsOwnSize) {
    const std::string longLine = std::string(3'000'000, 'x') + "\ry" + std::string(1'000'000, 'z');
    for (const std::string end : {"\r\nnext\n", "\nnext\n", ""}) {
        LineSplitter splitter(std::make_unique<StringSource>("first\n" + longLine + end, 65536, true), 65536);
        EXPECT_EQ(splitter.nextLine(), "first");
        const std::string line = splitter.nextLine();
        EXPECT_EQ(line.size(), longLine.size() - 1);  // the lone CR dropped
        EXPECT_LE(line.capacity(), longLine.size() + 1);
        EXPECT_EQ(splitter.nextLine(), end.empty() ? "" : "next");
    }
}

class FailingSource : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override {
        if (served_) throw ioError(32);
        served_ = true;
        const std::string text = "first\nsec";
        const std::size_t n = std::min(size, text.size());
        text.copy(buffer, n);
        return n;
    }

private:
    bool served_ = false;
};

TEST(LineSplitterErrors, AReadFailureIsRaisedWhenTheLineNeedsMoreBytes) {
    LineSplitter splitter(std::make_unique<FailingSource>());
    EXPECT_EQ(splitter.nextLine(), "first");
    try {
        splitter.nextLine();
        FAIL() << "no error raised";
    } catch (const SetupError& e) {
        EXPECT_STREQ(e.what(), "I/O error 32");
    }
}

}  // namespace
}  // namespace setup
