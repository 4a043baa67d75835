// Setup.exe in a package: the 32-bit Windows program, signed. The images here
// are headers only, made to order; real signed builds are checked by the
// signing test.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "package_fixture.h"
#include "program_file_check.h"

namespace setupcheck {
namespace {

using testing::TemporaryPackage;

// The defaults describe a 32-bit GUI program whose one finding is the missing signature. Each test
// changes the fields it is about, so a different finding comes from that change.
struct Image {
    std::uint16_t machine = 0x14C;  // i386
    bool pe32Plus = false;
    // executable image, 32-bit machine, run from swap on removable and network media
    std::uint16_t characteristics = 0x0D02;
    std::uint16_t subsystem = 2;             // Windows GUI
    std::uint32_t directoryCount = 16;
    // WIN_CERTIFICATE fields of an appended certificate table, when signed.
    struct Certificate {
        std::uint16_t revision = 0x0200;
        std::uint16_t type = 0x0002;  // PKCS #7 signed data
    };
    // When empty, peImage appends no table and leaves its directory entry zero, which makes the
    // image unsigned.
    std::optional<Certificate> certificate;
    // The table's data directory entry points this far past the file's end.
    std::uint32_t tableOverrun = 0;
    std::uint32_t checksum = 0;  // the optional header's CheckSum field
    std::size_t bodySize = 512;  // zeros after the headers
};

// Writes the low bytes of the value in little-endian order, growing the string with zeros when the
// field ends past it. With value 0x0D02 and size 2 it stores 02, then 0D.
void put(std::string& bytes, std::size_t offset, std::uint32_t value, unsigned size) {
    if (bytes.size() < offset + size) bytes.resize(offset + size, '\0');
    for (unsigned i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An MS-DOS header, the PE headers and a body of zeros, then the certificate
// table when there is one: the layout a linker and osslsigncode give.
std::string peImage(const Image& image) {
    // The PE header starts at 128. After its 4-byte signature and 20-byte file header, the
    // optional header starts at 152.
    const std::size_t pe = 0x80, optional = pe + 4 + 20;
    // Both sizes leave room for 16 directory entries of 8 bytes: 96 + 128 = 224 for PE32 and 112 +
    // 128 = 240 for PE32+. They do not shrink with directoryCount.
    const std::size_t optionalSize = image.pe32Plus ? 240 : 224;
    std::string bytes(optional + optionalSize + image.bodySize, '\0');
    bytes[0] = 'M', bytes[1] = 'Z';
    put(bytes, 0x3C, pe, 4);
    // The explicit length keeps the two NUL bytes, so four bytes replace four and the later
    // offsets stay right.
    bytes.replace(pe, 4, std::string("PE\0\0", 4));
    put(bytes, pe + 4, image.machine, 2);
    put(bytes, pe + 4 + 16, static_cast<std::uint32_t>(optionalSize), 2);
    put(bytes, pe + 4 + 18, image.characteristics, 2);
    put(bytes, optional, image.pe32Plus ? 0x20B : 0x10B, 2);
    // CheckSum and Subsystem lie at the same offsets in PE32 and PE32+. The formats part further
    // on, where PE32+ has wider fields, so only the directories need a choice of offset.
    put(bytes, optional + 64, image.checksum, 4);
    put(bytes, optional + 68, image.subsystem, 2);
    const std::size_t directories = optional + (image.pe32Plus ? 112 : 96);
    // The directory count is the last field before the directories: at 244 in a PE32 image, whose
    // entries start at 248.
    put(bytes, directories - 4, image.directoryCount, 4);
    if (image.certificate) {
        // Filler, not a real signature. The signed cases without a finding thus rest on the
        // table's header and bounds, not on what the signature says.
        const std::string signature(600, '\x30');
        const std::uint32_t length = static_cast<std::uint32_t>(8 + signature.size());
        // Taken before the puts below lengthen the string. With the default body the table starts
        // at 152 + 224 + 512 = 888, and its 608 bytes end the file at 1496.
        const std::size_t table = bytes.size();
        // Entry 4 is the certificate table. Unlike the other directories it holds a file offset,
        // not an address in the loaded image, so the end of the file can be used directly.
        put(bytes, directories + 8 * 4, static_cast<std::uint32_t>(table), 4);
        // Only the directory entry's size takes the overrun. The length in the table's own header
        // stays true.
        put(bytes, directories + 8 * 4 + 4, length + image.tableOverrun, 4);
        put(bytes, table, length, 4);
        put(bytes, table + 4, image.certificate->revision, 2);
        put(bytes, table + 6, image.certificate->type, 2);
        bytes += signature;
    }
    return bytes;
}

Image signedImage() {
    Image image;
    image.certificate = Image::Certificate{};
    return image;
}

struct ProgramCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::string bytes;
    // Empty: no finding; else the severity of the one finding and a part of its text.
    std::optional<Severity> severity;
    std::string fragment;
};

std::vector<ProgramCase> programCases() {
    std::vector<ProgramCase> cases;
    // Leaving out the last two arguments declares that the check must find nothing.
    auto add = [&](std::string name, std::string bytes, std::optional<Severity> severity = std::nullopt,
                   std::string fragment = "") {
        cases.push_back({std::move(name), std::move(bytes), severity, std::move(fragment)});
    };
    const Severity E = Severity::Error, W = Severity::Warning;

    add("signed_gui_program", peImage(signedImage()));
    Image console = signedImage();
    console.subsystem = 3;
    add("signed_console_program", peImage(console));
    add("unsigned_program", peImage(Image{}), W, "carries no signature: users see \"Unknown publisher\"");
    Image fewDirectories;
    // A count of 4 covers entries 0 to 3, while the certificate table is entry 4. The check must
    // take this as unsigned, not as damage.
    fewDirectories.directoryCount = 4;  // ends before the certificate table's entry
    add("header_without_a_certificate_entry", peImage(fewDirectories), W, "carries no signature");

    Image local = signedImage();
    // Clears both flags: 0x0D02 becomes 0x0102.
    local.characteristics &= ~0x0C00;
    add("not_marked_to_run_from_swap", peImage(local), W,
        "not marked to run from the swap file when started from removable or network media");
    Image networkOnly = signedImage();
    // 0x0400 is the flag for removable media and 0x0800 the one for network media. The colon that
    // ends each expected fragment makes sure that only the missing medium is named.
    networkOnly.characteristics &= ~0x0400;
    add("marked_for_network_media_only", peImage(networkOnly), W, "when started from removable media:");
    Image removableOnly = signedImage();
    removableOnly.characteristics &= ~0x0800;
    add("marked_for_removable_media_only", peImage(removableOnly), W, "when started from network media:");

    Image x64 = signedImage();
    // The optional header changes format along with the machine, as in a real 64-bit program, so
    // the directories move by 16 bytes.
    x64.machine = 0x8664, x64.pe32Plus = true;
    add("x86_64_twin", peImage(x64), E, "a 64-bit program, which 32-bit Windows cannot start");
    Image arm64 = signedImage();
    arm64.machine = 0xAA64, arm64.pe32Plus = true;
    add("arm64_program", peImage(arm64), E, "a 64-bit program");
    Image arm = signedImage();
    // The finding gives the machine type in decimal: 0x1C4 is 452.
    arm.machine = 0x1C4;
    add("arm_program", peImage(arm), E, "another processor (machine type 452)");
    Image dll = signedImage();
    dll.characteristics |= 0x2000;
    add("dll", peImage(dll), E, "a DLL, not a program");
    Image object = signedImage();
    // The default flags without 0x0002, the executable image bit. Both swap flags stay, so they
    // cannot be the cause of the finding.
    object.characteristics = 0x0D00;
    add("not_executable", peImage(object), E, "not marked as a program");
    Image driver = signedImage();
    driver.subsystem = 1;
    add("driver", peImage(driver), E, "not a Windows desktop program (subsystem 1)");

    add("text_file", "@echo off\r\n", E, "not a Windows program: it does not start with the \"MZ\"");
    add("empty_file", "", E, "not a Windows program");
    add("only_mz", "MZ", E, "cut short in MS-DOS header");
    std::string dos = peImage(Image{});
    dos.replace(0x80, 4, "NE\0\0");
    add("ms_dos_program", dos, E, "has no PE header");
    std::string pointsAway = peImage(Image{});
    // The MS-DOS header is whole, but its pointer leads far beyond the file, so the check must
    // compare the offset with the size before it reads there.
    put(pointsAway, 0x3C, 0x7FFFFFF0, 4);
    add("header_pointer_past_the_end", pointsAway, E, "cut short in PE header");
    // Keeps the headers up to 152 and 40 of the optional header's 224 bytes.
    add("cut_in_optional_header", peImage(Image{}).substr(0, 0x80 + 24 + 40), E, "cut short in optional header");

    Image overrun = signedImage();
    // The entry claims 609 bytes where 608 remain, the smallest overrun there is.
    overrun.tableOverrun = 1;
    add("certificate_table_past_the_end", peImage(overrun), E, "damaged signature: its certificate table");
    Image x509 = signedImage();
    x509.certificate->type = 0x0001;
    add("certificate_table_of_another_kind", peImage(x509), E, "holds no Authenticode (PKCS #7) signature");
    // A signed file cut after signing, as a broken download is.
    add("signed_file_cut_short", peImage(signedImage()).substr(0, 900), E, "lies outside the file's 900 bytes");
    return cases;
}

class ProgramFileCheck : public ::testing::TestWithParam<ProgramCase> {};

// Writes the case's bytes as the package's Setup.exe and expects either no finding or exactly one,
// so a second, unexpected finding fails the case too.
TEST_P(ProgramFileCheck, GivesItsFinding) {
    const ProgramCase& c = GetParam();
    TemporaryPackage package;
    package.file("Setup.exe", c.bytes);
    const ProgramFileReport report = checkProgramFile(package.root());
    EXPECT_EQ(report.path, package.root() / "Setup.exe");
    if (!c.severity) {
        // The message is built only when the expectation fails, and then there is a first finding
        // to quote.
        EXPECT_TRUE(report.findings.empty()) << report.findings.front().text;
        return;
    }
    // ASSERT, not EXPECT, because the lines below index the first finding.
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, *c.severity);
    EXPECT_EQ(report.findings[0].line, 0u);
    EXPECT_NE(report.findings[0].text.find(c.fragment), std::string::npos) << report.findings[0].text;
}

INSTANTIATE_TEST_SUITE_P(Images, ProgramFileCheck, ::testing::ValuesIn(programCases()),
                         [](const auto& info) { return info.param.name; });

TEST(ProgramFileCheckPackage, NoSetupExeYetIsNoFinding) {
    TemporaryPackage package;
    package.file("Setup.ini", "Demo\r\n");
    package.file("Demo/Setup.exe", "not looked at: only the package folder's own counts");
    const ProgramFileReport report = checkProgramFile(package.root());
    // An empty path tells that the package folder has no Setup.exe, and so sets this apart from a
    // program without findings.
    EXPECT_TRUE(report.path.empty());
    EXPECT_TRUE(report.findings.empty());
}

TEST(ProgramFileCheckPackage, FindsTheNameWhateverItsCase) {
    TemporaryPackage package;
    package.file("SETUP.EXE", peImage(Image{}));
    const ProgramFileReport report = checkProgramFile(package.root());
    // The path keeps the spelling found on disk. The single warning below, for the missing
    // signature, shows that the file was also read.
    EXPECT_EQ(report.path, package.root() / "SETUP.EXE");
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, Severity::Warning);
}

TEST(ProgramFileCheckPackage, AFolderNamedSetupExeIsAnError) {
    TemporaryPackage package;
    package.folder("Setup.exe");
    const ProgramFileReport report = checkProgramFile(package.root());
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].severity, Severity::Error);
    EXPECT_EQ(report.findings[0].text, "Setup.exe is not a file");
}

TEST(ProgramFileCheckPackage, FindingsAboutTheFileCarryNoLine) {
    EXPECT_EQ(formatFinding("pkg/Setup.exe", {0, Severity::Warning, "id", "text"}), "pkg/Setup.exe: warning: text [id]");
    EXPECT_EQ(formatFinding("pkg/Setup.ini", {4, Severity::Error, "id", "text"}), "pkg/Setup.ini:4: error: text [id]");
}

// The build's step after the link that marks Setup.exe to run from the swap
// file (scripts/set-run-from-swap.sh), on images made to order.
std::uint32_t field(const std::string& bytes, std::size_t offset, unsigned size) {
    std::uint32_t value = 0;
    // Goes from the highest byte down, the reverse of put. The cast to unsigned char keeps bytes
    // from 0x80 up from being sign-extended into the higher bits.
    for (unsigned i = size; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The PE checksum, computed here independently of the script.
std::uint32_t peChecksum(std::string bytes, std::size_t checksumOffset) {
    // The length is taken before padding, since the checksum adds the file's true size.
    const std::size_t length = bytes.size();
    // The checksum field counts as zero in its own sum. The string is a copy, so the caller's
    // bytes keep theirs.
    put(bytes, checksumOffset, 0, 4);
    if (length % 2 != 0) bytes += '\0';
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        sum += field(bytes, i, 2);
        // Folds the carry back into the low 16 bits: 0xFFFF + 0x0002 = 0x10001 becomes 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return static_cast<std::uint32_t>(sum + length);
}

// Each test gets its own package. Calling mark again in one test overwrites the same Setup.exe,
// and marked reads back what the step left there.
class RunFromSwapStep : public ::testing::Test {
protected:
    // Runs the step on the bytes in a package's Setup.exe; its exit status.
    int mark(const std::string& bytes) {
        package.file("Setup.exe", bytes);
        // SETUP_SOURCE_DIR must be a string literal, as it is joined to its neighbours at compile
        // time. The script's error text is dropped because the tests look only at the status and
        // the bytes.
        const std::string command = "sh '" SETUP_SOURCE_DIR "/scripts/set-run-from-swap.sh' '" +
                                    (package.root() / "Setup.exe").string() + "' 2>/dev/null";
        return std::system(command.c_str());
    }
    std::string marked() const { return package.read("Setup.exe"); }

    // These two offsets, 150 and 216, repeat the layout in peImage and must change with it.
    static constexpr std::size_t kCharacteristics = 0x80 + 4 + 18;
    static constexpr std::size_t kChecksum = 0x80 + 24 + 64;
    TemporaryPackage package;
};

TEST_F(RunFromSwapStep, SetsBothFlagsAndChangesNothingElse) {
    Image unmarked;
    // 0x0102 is the default 0x0D02 without the two swap flags.
    unmarked.characteristics = 0x0102;
    const std::string before = peImage(unmarked);
    ASSERT_EQ(mark(before), 0);
    std::string after = marked();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(field(after, kCharacteristics, 2), 0x0D02u);
    // Puts the old characteristics back, so that comparing the whole strings shows a change in any
    // other byte.
    put(after, kCharacteristics, 0x0102, 2);
    EXPECT_EQ(after, before) << "bytes other than the characteristics changed";
    // What setupcheck then says: only that it is unsigned.
    const ProgramFileReport report = checkProgramFile(package.root());
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_NE(report.findings[0].text.find("carries no signature"), std::string::npos) << report.findings[0].text;
}

TEST_F(RunFromSwapStep, MarkingTwiceGivesTheSameBytes) {
    Image unmarked;
    unmarked.characteristics = 0x0102;
    ASSERT_EQ(mark(peImage(unmarked)), 0);
    const std::string once = marked();
    // A file that is already marked must count as success, not as a refusal.
    ASSERT_EQ(mark(once), 0);
    EXPECT_EQ(marked(), once);
}

// A checksum that the linker set is computed again over the new bytes (even
// and odd file lengths); one left at 0 stays 0.
TEST_F(RunFromSwapStep, ComputesASetChecksumAgain) {
    // The files are 888 and 889 bytes long. The odd one tests the padding of the last 16-bit word.
    for (std::size_t body : {512u, 513u}) {
        Image image;
        image.characteristics = 0x0102;
        image.checksum = 0x12345;
        image.bodySize = body;
        std::string bytes = peImage(image);
        bytes[bytes.size() - 1] = '\x7F';  // so that the last byte counts
        ASSERT_EQ(mark(bytes), 0);
        const std::string after = marked();
        EXPECT_EQ(field(after, kCharacteristics, 2), 0x0D02u);
        // The expected sum covers the new flags. The value the step stored does not affect it, as
        // peChecksum zeroes that field first.
        EXPECT_EQ(field(after, kChecksum, 4), peChecksum(after, kChecksum)) << "body of " << body << " bytes";
    }
    Image unset;
    unset.characteristics = 0x0102;
    ASSERT_EQ(mark(peImage(unset)), 0);
    EXPECT_EQ(field(marked(), kChecksum, 4), 0u);
}

TEST_F(RunFromSwapStep, RefusesWhatItCannotMarkAndLeavesItAsItWas) {
    Image signedUnmarked = signedImage();
    // A signature covers the characteristics, so marking a signed file would make it invalid. The
    // step must therefore run before signing.
    signedUnmarked.characteristics = 0x0102;
    // The last case has the MS-DOS letters, but its header pointer is 0 and leads back to "MZ"
    // instead of a PE signature.
    const std::string cases[] = {peImage(signedUnmarked), "@echo off\r\n", "MZ" + std::string(100, '\0')};
    for (const std::string& bytes : cases) {
        EXPECT_NE(mark(bytes), 0);
        // A refusal must leave no partial change behind, so the bytes are compared in full.
        EXPECT_EQ(marked(), bytes);
    }
}

}  // namespace
}  // namespace setupcheck
