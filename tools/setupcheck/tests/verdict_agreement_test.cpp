// The same packages through setupcheck and through Setup.exe's engine (its
// load and its install, on the in-memory Windows): setupcheck reports an
// error exactly when the engine refuses the package or an entry, and a
// warning where it installs what the packager probably did not mean.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ansi_code_page.h"
#include "code_page_text.h"
#include "finding_ids.h"
#include "manifest_check.h"
#include "package_seal.h"
#include "package_fixture.h"
#include "procedures.h"
#include "setup_error.h"
#include "setup_world.h"

namespace setupcheck {
namespace {

using testing::crlfLines;
using testing::TemporaryPackage;

enum class Verdict { Clean, Warnings, Errors };

struct VerdictCase {
    std::string name;
    std::string manifest;
    // Beside Setup.ini, "/" between parts.
    std::vector<std::string> files;
    Verdict expected;
    // The finding that tells why (the first of its worst severity).
    const char* id = "";
    int codePage = 1252;
};

std::string demo(const std::string& installDir, const std::vector<std::string>& entries,
                 const std::string& name = "Demo", const std::string& title = "Demo") {
    std::string text = crlfLines({title, name, installDir, std::to_string(entries.size())});
    for (const std::string& entry : entries) text += entry + "\r\n";
    return text;
}

const char* const kProgramFiles = "C:\\Program Files\\Demo\\";

// SHA-256 of "x", the content of every file of these packages.
const std::string kHashOfX = "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";

struct SealedLine {
    std::string sha256;
    std::uint64_t size;
    std::string name;
};

std::string sealed(const std::string& manifest, const std::vector<SealedLine>& lines) {
    std::string text = manifest + "\r\n" + setup::kSealHeading + "\r\n";
    for (const SealedLine& line : lines) text += setup::sealLine(line.sha256, line.size, line.name) + "\r\n";
    return text;
}

// UTF-16 little-endian without a byte-order mark.
std::string utf16(const std::string& ascii) {
    std::string wide;
    for (const char c : ascii) wide += std::string(1, c) + '\0';
    return wide;
}

const std::vector<VerdictCase> kCases = {
    {"Clean", demo(kProgramFiles, {"Demo.exe", "Readme.txt"}), {"Demo/Demo.exe", "Demo/Readme.txt"}, Verdict::Clean},
    // Users may make folders in ProgramData: the install refuses the level.
    {"InProgramData", demo("C:\\ProgramData\\Tool\\", {"Demo.exe"}), {"Demo/Demo.exe"}, Verdict::Errors,
     ids::kInstallDirUsersMayAdd},
    // Windows drops the trailing space and dot and resolves ".\".
    {"EntryWithTrailingSpace", demo(kProgramFiles, {"Demo.exe", "Readme.txt "}), {"Demo/Demo.exe", "Demo/Readme.txt"},
     Verdict::Warnings, ids::kEntryResolvedName},
    {"EntryWithTrailingDot", demo(kProgramFiles, {"Demo.exe", "License.txt."}), {"Demo/Demo.exe", "Demo/License.txt"},
     Verdict::Warnings, ids::kEntryResolvedName},
    {"EntryInTheFolderItself", demo(kProgramFiles, {"Demo.exe", ".\\Readme.txt"}),
     {"Demo/Demo.exe", "Demo/Readme.txt"}, Verdict::Warnings, ids::kEntryResolvedName},
    // ".\setup.ini" is the setup's own file: never copied, reported so.
    {"EntryIsTheSetupsOwnManifest", demo(kProgramFiles, {"Demo.exe", ".\\setup.ini"}),
     {"Demo/Demo.exe", "Demo/setup.ini"}, Verdict::Errors, ids::kEntrySetupOwnName},
    // No name Windows keeps: no shortcuts, the files from beside Setup.exe.
    {"ProgramNameWithTrailingDot", demo(kProgramFiles, {"Demo.exe", "Readme.txt", "Notes.txt"}, "Notes."),
     {"Demo.exe", "Readme.txt", "Notes.txt"}, Verdict::Warnings, ids::kProgramNameRefused},
    {"ProgramNameWithTrailingSpace", demo(kProgramFiles, {"Demo.exe"}, "Notes "), {"Demo.exe"}, Verdict::Warnings,
     ids::kProgramNameRefused},
    // A machine set to UTF-8 reads UTF-8 names right.
    {"Utf8OnAMachineSetToUtf8", demo(kProgramFiles, {"Demo.exe", "Caf\xc3\xa9.txt"}, "Demo", "D\xc3\xa9mo"),
     {"Demo/Demo.exe", "Demo/Caf\xc3\xa9.txt"}, Verdict::Warnings, ids::kNonAscii, 65001},
    // The short name of Program Files is no folder outside it.
    {"InstallDirByItsShortName", demo("C:\\Progra~1\\Tool\\", {"Demo.exe"}), {"Demo/Demo.exe"}, Verdict::Warnings,
     ids::kInstallDirShortName},
    {"InstallDirFolderEndsInADot", demo("C:\\Program Files\\Demo.\\", {"Demo.exe"}), {"Demo/Demo.exe"},
     Verdict::Warnings, ids::kInstallDirFolderName},
    {"Utf16WithoutByteOrderMark", utf16(demo(kProgramFiles, {"Demo.exe"})), {"Demo/Demo.exe"}, Verdict::Errors,
     ids::kUtf16Text},
    {"SystemFolder", demo("C:\\Program Files\\", {"Demo.exe"}), {"Demo/Demo.exe"}, Verdict::Errors, ids::kSystemFolder},
    {"EntryMissing", demo(kProgramFiles, {"Demo.exe", "gone.dll"}), {"Demo/Demo.exe"}, Verdict::Errors,
     ids::kSourceMissing},
    // Sealed: every file as it was ("x", one byte), one of another size, one
    // of another hash, one more sealed than listed.
    {"Sealed", sealed(demo(kProgramFiles, {"Demo.exe", "Read me.txt"}), {{kHashOfX, 1, "Demo.exe"}, {kHashOfX, 1, "Read me.txt"}}),
     {"Demo/Demo.exe", "Demo/Read me.txt"}, Verdict::Clean},
    {"SealedSizeDiffers", sealed(demo(kProgramFiles, {"Demo.exe", "Read me.txt"}), {{kHashOfX, 1, "Demo.exe"}, {kHashOfX, 2, "Read me.txt"}}),
     {"Demo/Demo.exe", "Demo/Read me.txt"}, Verdict::Errors, ids::kSealMismatch},
    {"SealedHashDiffers", sealed(demo(kProgramFiles, {"Demo.exe", "Read me.txt"}), {{kHashOfX, 1, "Demo.exe"}, {std::string(64, '0'), 1, "Read me.txt"}}),
     {"Demo/Demo.exe", "Demo/Read me.txt"}, Verdict::Errors, ids::kSealChangedFile},
    {"SealedOneMore", sealed(demo(kProgramFiles, {"Demo.exe"}), {{kHashOfX, 1, "Demo.exe"}, {kHashOfX, 1, "Other.dll"}}),
     {"Demo/Demo.exe", "Demo/Other.dll"}, Verdict::Errors, ids::kSealMismatch},
};

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

const setup::AnsiCodePage& rulesFor(int codePage) {
    return codePage == 65001 ? setup::codePage65001() : setup::codePage1252();
}

// What the engine does with the package: "" when it installs every entry and
// uninstalls them again, else the message it stops with or what is left.
std::string engineOutcome(const VerdictCase& c) {
    const setup::ScopedAnsiCodePage rules(rulesFor(c.codePage));
    setup::testing::SetupWorld world;
    // The machine as Windows sets it up: users may add to ProgramData, and
    // Program Files has its short name.
    world.platform.addFolder("C:\\ProgramData");
    world.platform.setFolderRights("C:\\ProgramData", "SYSTEM", /*othersMayChange=*/true);
    world.platform.addShortName("C:\\PROGRA~1", "C:\\Program Files");
    world.platform.addFile(setup::testing::kSetupDir + "Setup.ini", c.manifest);
    for (std::string file : c.files) {
        std::replace(file.begin(), file.end(), '/', '\\');
        world.platform.addFile(setup::testing::kSetupDir + file, "x");
    }
    try {
        world.reload();
    } catch (const setup::SetupError& e) {
        return std::string("refused at load: ") + e.what();
    }
    setup::install(world.settings, world.view, world.platform);
    if (!world.view.messages.empty()) return world.view.messages.front();
    if (!world.view.finishedPage) return "no finished page";
    // And uninstalls it again, run from its copy as the Uninstall shortcut
    // runs it: only that running program stays.
    const std::string installed = world.settings.InstallDir;
    world.runFrom(installed + setup::kSetupProgramName);
    world.platform.lockFile(installed + setup::kSetupProgramName);
    setup::uninstall(world.settings, world.view, world.platform);
    if (!world.view.messages.empty()) return "uninstall: " + world.view.messages.front();
    const std::size_t left = world.platform.filesUnder(installed).size();
    return left == 1 ? "" : "uninstall left " + std::to_string(left) + " files";
}

Verdict setupcheckVerdict(const CheckReport& report) {
    if (report.errors > 0) return Verdict::Errors;
    return report.warnings > 0 ? Verdict::Warnings : Verdict::Clean;
}

class VerdictAgreementTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictAgreementTest, SetupcheckErrsExactlyWhereSetupExeRefuses) {
    const VerdictCase& c = GetParam();
    ASSERT_TRUE(setManifestCodePage(c.codePage));
    TemporaryPackage package;
    package.file("Setup.ini", c.manifest);
    for (const std::string& file : c.files) package.file(file);
    const CheckReport report = checkPackage(package.root());
    setManifestCodePage(1252);

    std::string found;
    for (const Finding& f : report.findings) found += formatFinding("Setup.ini", f) + "\n";
    const std::string engine = engineOutcome(c);
    EXPECT_EQ(setupcheckVerdict(report), c.expected) << found;
    EXPECT_EQ(!engine.empty(), c.expected == Verdict::Errors) << "the engine: " << engine << "\n" << found;
    if (c.expected != Verdict::Clean) {
        const Severity worst = c.expected == Verdict::Errors ? Severity::Error : Severity::Warning;
        const auto first = std::find_if(report.findings.begin(), report.findings.end(),
                                        [worst](const Finding& f) { return f.severity == worst; });
        ASSERT_NE(first, report.findings.end()) << found;
        EXPECT_STREQ(first->id, c.id) << found;
    }
}

INSTANTIATE_TEST_SUITE_P(Packages, VerdictAgreementTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) { return info.param.name; });

// Where setupcheck quotes Setup.exe's message, it is the one the engine shows.
TEST(VerdictAgreementTest, TheProgramDataRefusalQuotesSetupExesMessage) {
    const VerdictCase& c = kCases[1];
    TemporaryPackage package;
    package.file("Setup.ini", c.manifest);
    for (const std::string& file : c.files) package.file(file);
    const CheckReport report = checkPackage(package.root());
    const std::string engine = engineOutcome(c);
    ASSERT_EQ(engine, "The folder 'C:\\ProgramData' can be changed by other users: nothing was installed.");
    const auto quoting = std::find_if(report.findings.begin(), report.findings.end(), [&](const Finding& f) {
        return f.text.find("\"" + engine + "\"") != std::string::npos;
    });
    EXPECT_NE(quoting, report.findings.end());
}

}  // namespace
}  // namespace setupcheck
