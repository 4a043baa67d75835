// Install of a sealed package: checked whole before anything is written, each
// copy hashed before it takes its target's name, and the drive's free space.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manifest_layout.h"
#include "openssl_sha256.h"
#include "package_check.h"
#include "package_seal.h"
#include "procedures.h"
#include "setup_world.h"

namespace setup {
namespace {

using namespace setup::testing;

// Each file's content is its own name, so "Read me.txt" is 11 bytes long and the other two are 8.
// The first entry is the main program. The order counts: Demo.dll stands after Read me.txt so that
// a test can see the copying stop there.
const std::vector<std::string> kEntries = {"Demo.exe", "Read me.txt", "Demo.dll"};

class SealedInstall : public ::testing::Test {
protected:
    SealedInstall() {
        // addPackage writes the plain manifest with a line break after its last entry, and the
        // extra one added below leaves a blank line. That ends the file list, so the seal lines
        // after it are not read as files to install.
        world.addPackage("3", kEntries);
        // The package as it was sealed: each file held its own name.
        std::string manifest = *world.platform.fileContent(kSetupDir + "Setup.ini") + "\r\n" + kSealHeading + "\r\n";
        for (const std::string& entry : kEntries)
            manifest += sealLine(sha256Hex(entry), entry.size(), entry) + "\r\n";
        world.platform.addFile(kSetupDir + "Setup.ini", manifest);
        // Loads the settings again from the sealed manifest and clears the view and the call list,
        // so that a test sees only what its own install did.
        world.reload();
    }

    void run() { install(world.settings, world.view, world.platform); }

    // Nothing of the install anywhere: no folder, no shortcut, no partial copy.
    void expectNothingWritten(const FakePlatform::Snapshot& before) {
        EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
        EXPECT_TRUE(world.platform.linkSaves().empty());
        EXPECT_EQ(world.platform.snapshot().files, before.files);
        EXPECT_EQ(world.platform.snapshot().folders, before.folders);
    }

    SetupWorld world;
};

TEST_F(SealedInstall, AWholePackageInstallsAsBefore) {
    run();
    EXPECT_EQ(world.platform.filesUnder(kInstallDir),
              (std::vector<std::string>{kInstallDir + "Demo.dll", kInstallDir + "Demo.exe", kInstallDir + "Read me.txt",
                                        kInstallDir + "Setup.exe", kInstallDir + "Setup.ini"}));
    EXPECT_TRUE(world.view.messages.empty());
    EXPECT_EQ(world.view.log.back(), "beep");
}

// One way to spoil the sealed package. The file is named relative to the package folder, and words
// is what the message says right after the quoted name.
struct Damage {
    const char* name;
    const char* file;
    const char* content;  // nullptr: the file is gone
    const char* words;
};

class DamagedPackage : public SealedInstall, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPackage, StopsStartBeforeAnythingIsWrittenAndNamesTheFile) {
    const Damage& d = GetParam();
    if (d.content)
        world.platform.addFile(kPackageDir + d.file, d.content);
    else
        world.platform.removeEverythingUnder(kPackageDir + d.file);
    // Taken after the damage and before the install: any earlier, it would differ by the damaged
    // file and fail every case.
    const FakePlatform::Snapshot before = world.platform.snapshot();
    run();
    expectNothingWritten(before);
    ASSERT_EQ(world.view.messages.size(), 1u);
    const std::string& message = world.view.messages[0];
    EXPECT_NE(message.find(std::string("\"") + d.file + "\" " + d.words), std::string::npos) << message;
    EXPECT_NE(message.find(kDamagedPackageAdvice), std::string::npos);
}

// All three show without hashing: "Read me" has 7 bytes against the 11 sealed, "Demo.dll!" has 9
// against 8, and the third file is not there.
INSTANTIATE_TEST_SUITE_P(Damages, DamagedPackage,
                         ::testing::Values(Damage{"cut_short", "Read me.txt", "Read me", "has 7 bytes"},
                                           Damage{"grown", "Demo.dll", "Demo.dll!", "has 9 bytes"},
                                           Damage{"missing", "Demo.dll", nullptr, "is missing"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SealedInstall, AChangedByteIsNeverMovedOverItsTargetAndStopsTheCopies) {
    // Same size, one byte changed: only its hash shows it.
    world.platform.addFile(kPackageDir + "Read me.txt", "Read me.txT");
    world.platform.addFile(kInstallDir + "Read me.txt", "the old one");
    // The kept manifest makes the folder an earlier install of this same program, so the old file
    // in it is one the install may replace.
    world.platform.addFile(kInstallDir + "Setup.ini", *world.platform.fileContent(kSetupDir + "Setup.ini"));
    run();

    EXPECT_EQ(world.platform.fileContent(kInstallDir + "Read me.txt"), "the old one");
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + kPartialCopyName));
    // The package is not what was sealed: nothing after the changed file is copied.
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.dll"));
    // The copy was not even tried, which a missing target file alone would not prove.
    EXPECT_TRUE(world.platform.callsStartingWith("copy " + kPackageDir + "Demo.dll").empty());
    ASSERT_EQ(world.view.messages.size(), 1u);
    EXPECT_NE(world.view.messages[0].find("Read me.txt: " + std::string(kChangedFileReason)), std::string::npos)
        << world.view.messages[0];
    EXPECT_NE(std::find(world.view.log.begin(), world.view.log.end(), "path Installation incomplete !"),
              world.view.log.end());
}

TEST_F(SealedInstall, AManifestChangedAfterTheCheckCopiesNothingAsSealed) {
    // Between the check and the copies another program drops the section's
    // first line: no entry then has a hash to match.
    world.platform.beforeOperation("copy " + kSetupDir + "Setup.exe", [&] {
        // first is where the line after the heading begins; the + 2 steps over the heading's own
        // line break. The erased length runs to the end of that line and takes its two break
        // characters too, so a line of 80 characters loses 82 and no blank line is left behind.
        std::string text = *world.platform.fileContent(kSetupDir + "Setup.ini");
        const std::size_t heading = text.find(kSealHeading);
        const std::size_t first = text.find("\r\n", heading) + 2;
        text.erase(first, text.find("\r\n", first) + 2 - first);
        world.platform.addFile(kSetupDir + "Setup.ini", text);
    });
    run();
    // The check passed with the whole manifest, so this refusal comes from the seal as it reads at
    // copy time.
    EXPECT_FALSE(world.platform.hasFile(kInstallDir + "Demo.exe"));
    ASSERT_EQ(world.view.messages.size(), 1u);
    EXPECT_NE(world.view.messages[0].find("Demo.exe: " + std::string(kChangedFileReason)), std::string::npos);
}

TEST_F(SealedInstall, TheManifestsSignatureIsKeptBesideIt) {
    world.platform.addFile(kSetupDir + kManifestSignatureName, "signature");
    run();
    EXPECT_EQ(world.platform.fileContent(kInstallDir + kManifestSignatureName), "signature");
}

class FreeSpace : public ::testing::Test {
protected:
    FreeSpace() {
        world.addPackage("2", {"Demo.exe", "Demo.dll"});
        // This package has no seal section, so its file can grow without being refused. It now
        // holds 3145728 bytes.
        world.platform.addFile(kPackageDir + "Demo.dll", std::string(3 * 1048576, 'x'));
        world.reload();
    }
    SetupWorld world;
};

TEST_F(FreeSpace, TooLittleStopsStartWithBothFiguresAndWritesNothing) {
    // 2097157 bytes are free: the 5 over 2 MB vanish when rounded down, giving 2.0, while the
    // needed 3145728 and a few more round up to 3.1.
    world.platform.setFreeSpace(2 * 1048576 + 5);
    const FakePlatform::Snapshot before = world.platform.snapshot();
    install(world.settings, world.view, world.platform);
    EXPECT_EQ(world.platform.snapshot().files, before.files);
    EXPECT_FALSE(world.platform.hasFolder(kInstallDir));
    EXPECT_TRUE(world.platform.linkSaves().empty());
    ASSERT_EQ(world.view.messages.size(), 1u);
    // 3 MB and the setup files' few bytes, rounded up; what is free rounded down.
    EXPECT_NE(world.view.messages[0].find("drive C:"), std::string::npos) << world.view.messages[0];
    EXPECT_NE(world.view.messages[0].find("needs 3.1 MB, 2.0 MB are free"), std::string::npos)
        << world.view.messages[0];
}

TEST_F(FreeSpace, EnoughOrUnknownInstalls) {
    for (const std::optional<std::uint64_t> free : {std::optional<std::uint64_t>(4 * 1048576),
                                                    std::optional<std::uint64_t>()}) {
        // The first pass has installed the program; without this the second would find Demo.dll
        // already there and prove nothing.
        world.platform.removeEverythingUnder(kInstallDir);
        world.platform.setFreeSpace(free);
        install(world.settings, world.view, world.platform);
        EXPECT_TRUE(world.platform.hasFile(kInstallDir + "Demo.dll"));
    }
    // The view is not reset between the passes, so this covers both: an unknown amount of free
    // space gives no message either.
    EXPECT_TRUE(world.view.messages.empty());
}

}  // namespace
}  // namespace setup
