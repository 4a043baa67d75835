/*
 * Checks that text is cut into the same lines however its bytes arrive, that overlong lines are
 * shortened without losing the place, and that a read error reaches the caller. Small fake sources
 * feed the splitter, and the tests vary both the source's piece size and the splitter's buffer
 * size. nextLine has no sign for the end of the text: it returns empty lines from there on, so
 * each case states how many lines to ask for. The length and cut flag describe the line returned
 * last and are read before the next call.
 */
#include "line_splitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "setup_error.h"

namespace setup {
namespace {

// Hands out the text in pieces of a fixed size, so line ends fall across reads.
class StringSource : public ByteSource {
public:
    // The piece has to be above zero: with 0 the first read would return 0, just as at the end of
    // the text.
    StringSource(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    std::size_t read(char* buffer, std::size_t size) override {
        // The smallest of the caller's room, the piece and what is left. With pieces of 2,
        // "a\r\nb\r\n" arrives as "a\r", "\nb", "\r\n", which parts the first CR from its LF. At
        // the end this is 0.
        const std::size_t n = std::min({size, piece_, text_.size() - pos_});
        text_.copy(buffer, n, pos_);
        pos_ += n;
        return n;
    }

private:
    std::string text_;
    std::size_t piece_;
    std::size_t pos_ = 0;
};

std::vector<std::string> splitAll(const std::string& text, std::size_t piece, std::size_t buffer, int lines) {
    LineSplitter splitter(std::make_unique<StringSource>(text, piece), buffer);
    std::vector<std::string> result;
    for (int i = 0; i < lines; ++i) result.push_back(splitter.nextLine());
    return result;
}

// A case's name as a test name: letters and digits only.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name = info.param.name;
    // "ctrl-z kept" becomes "ctrl_z_kept". Names must still differ after this, as GoogleTest
    // refuses duplicates. The cast matters because isalnum is undefined for negative char values.
    for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;  // the next lines, including empty ones past the end
};

class LineSplitterTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LineSplitterTest, SplitsTheSameWhateverTheReadSizes) {
    const SplitCase& c = GetParam();
    // The small sizes put a boundary at every place in a text; the largest take each text in one
    // read.
    for (std::size_t piece : {1, 2, 3, 7, 4096})
        for (std::size_t buffer : {1, 2, 5, 65536})
            EXPECT_EQ(splitAll(c.text, piece, buffer, static_cast<int>(c.lines.size())), c.lines)
                << c.name << " piece " << piece << " buffer " << buffer;
}

// LF ends a line and a CR is dropped wherever it stands. "\x1a" is a literal apart from "b"
// because b is a hex digit and would join the escape. The text with a NUL is given its length, as
// the literal would otherwise end there.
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
    caseName<SplitCase>);

// A line keeps its first kLongestKeptLine characters; the rest is counted and
// skipped, and the line still ends where the file ends it.
struct LongLineCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;       // the next lines
    std::vector<std::uint64_t> lengths;   // each one's length before the cut
};

std::string xs(std::size_t count) { return std::string(count, 'x'); }
const std::size_t kKept = kLongestKeptLine;

class LongLines : public ::testing::TestWithParam<LongLineCase> {};

TEST_P(LongLines, AreCutAndEndWhereTheFileEndsThem) {
    const LongLineCase& c = GetParam();
    for (std::size_t piece : {3, 4096, 1 << 20})
        for (std::size_t buffer : {5, 65536}) {
            LineSplitter splitter(std::make_unique<StringSource>(c.text, piece), buffer);
            for (std::size_t i = 0; i < c.lines.size(); ++i) {
                const std::string line = splitter.nextLine();
                EXPECT_EQ(line.size(), c.lines[i].size()) << c.name << " line " << i << " piece " << piece;
                EXPECT_EQ(line, c.lines[i]) << c.name << " line " << i << " piece " << piece;
                EXPECT_EQ(splitter.lastLineLength(), c.lengths[i]) << c.name << " line " << i;
                // A line of exactly kKept characters is whole; the flag starts at one more.
                EXPECT_EQ(splitter.lastLineCut(), c.lengths[i] > kKept) << c.name << " line " << i;
            }
        }
}

// Lengths leave out line ends and dropped CRs: kKept x's followed by "\ry\rz\r\n" count kKept + 2,
// for y and z. In "lone cr at the cut" the dropped CR takes no room, so y is still kept and only z
// is cut.
INSTANTIATE_TEST_SUITE_P(
    Cut, LongLines,
    ::testing::Values(
        LongLineCase{"exactly kept", xs(kKept) + "\r\nnext", {xs(kKept), "next", ""}, {kKept, 4, 0}},
        LongLineCase{"one over", xs(kKept + 1) + "\r\nnext", {xs(kKept), "next"}, {kKept + 1, 4}},
        LongLineCase{"huge then normal", "a\n" + xs(5'000'000) + "\nnext\r\n", {"a", xs(kKept), "next", ""},
                     {1, 5'000'000, 4, 0}},
        LongLineCase{"cr lf across the cut", xs(kKept - 1) + "\r\nnext", {xs(kKept - 1), "next"}, {kKept - 1, 4}},
        LongLineCase{"cr lf past the cut", xs(kKept + 10) + "\r\n\r\nnext", {xs(kKept), "", "next"},
                     {kKept + 10, 0, 4}},
        LongLineCase{"lone cr past the cut", xs(kKept) + "\ry\rz\r\nnext", {xs(kKept), "next"}, {kKept + 2, 4}},
        LongLineCase{"lone cr at the cut", xs(kKept - 1) + "\ryz\r\nnext", {xs(kKept - 1) + "y", "next"},
                     {kKept + 1, 4}},
        LongLineCase{"cut line ends the file", "a\n" + xs(kKept + 5), {"a", xs(kKept), ""}, {1, kKept + 5, 0}}),
    caseName<LongLineCase>);

// However long the line, what comes back is no bigger than the kept part.
TEST(LineSplitterLongLines, ACutLineHoldsOnlyTheKeptPart) {
    LineSplitter splitter(std::make_unique<StringSource>(xs(10'000'000) + "\n", 65536));
    // Capacity is checked, not size, because it shows the memory held. The factor of two leaves
    // room for a string that grows by doubling.
    EXPECT_LE(splitter.nextLine().capacity(), 2 * kKept);
}

class FailingSource : public ByteSource {
public:
    std::size_t read(char* buffer, std::size_t size) override {
        if (served_) throw ioError(32);
        served_ = true;
        const std::string text = "first\nsec";
        // A buffer under nine bytes would lose the rest of this text, since the next call throws.
        const std::size_t n = std::min(size, text.size());
        text.copy(buffer, n);
        return n;
    }

private:
    bool served_ = false;
};

TEST(LineSplitterErrors, AReadFailureIsRaisedWhenTheLineNeedsMoreBytes) {
    LineSplitter splitter(std::make_unique<FailingSource>());
    // The first line is complete in the bytes already read, so the failing second read is not
    // reached yet.
    EXPECT_EQ(splitter.nextLine(), "first");
    try {
        // "sec" has no line end, so more bytes are needed. The error comes out instead of "sec"
        // passing for a last line.
        splitter.nextLine();
        FAIL() << "no error raised";
    } catch (const SetupError& e) {
        EXPECT_STREQ(e.what(), "I/O error 32");
    }
}

}  // namespace
}  // namespace setup
