// --init: the manifest it writes, what it leaves out, and when it writes nothing.
#include <gtest/gtest.h>

#include "manifest_check.h"
#include "finding_ids.h"
#include "manifest_init.h"
#include "package_fixture.h"
#include "package_folder.h"

namespace setupcheck {
namespace {

using testing::crlfLines;
using testing::TemporaryPackage;

// A request that succeeds against the fixture's files, so each test changes just the field it is
// about. The install folder has no trailing backslash here, yet the expected manifests show one.
// The main program must exist in the package the request is used with.
InitRequest demoRequest(const TemporaryPackage& package) {
    InitRequest request;
    request.dir = package.root();
    request.title = "Demo 1.0";
    request.programName = "Demo";
    request.installDir = "C:\\Program Files\\Demo";
    request.mainExe = "demo.exe";
    return request;
}

class InitTest : public ::testing::Test {
protected:
    // Demo.exe would sort after c.DAT, so finding it first in the manifest proves it was moved
    // there. The docs subfolder is there to be left out.
    void SetUp() override {
        package.file("Setup.exe", "MZ setup");
        package.file("Demo/b.dll");
        package.file("Demo/A.txt");
        package.file("Demo/demo.exe");
        package.file("Demo/c.DAT");
        package.file("Demo/docs/manual.txt");
    }

    // GoogleTest builds a new fixture object for each test, so files added or overwritten in one
    // test never reach the next.
    TemporaryPackage package;
};

TEST_F(InitTest, WritesMainFirstThenTheRestSortedAndChecksClean) {
    const InitResult result = writeInitialManifest(demoRequest(package));

    // The lines are title, program name, install folder, file count, then the files. The count of
    // 4 covers demo.exe and the three others, but not docs/manual.txt.
    EXPECT_EQ(package.read("Setup.ini"), crlfLines({"Demo 1.0", "Demo", "C:\\Program Files\\Demo\\", "4", "demo.exe",
                                                    "A.txt", "b.dll", "c.DAT"}));
    EXPECT_EQ(result.fileCount, 4u);
    // ASSERT rather than EXPECT, because the next line indexes notes[0] and must not run on an
    // empty list.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("'docs'"), std::string::npos);
    EXPECT_TRUE(checkPackage(package.root()).findings.empty());
    EXPECT_EQ(package.listing(), "Demo Setup.exe Setup.ini");
}

TEST_F(InitTest, FilesBesideTheSetupProgramLeaveOutItsOwnFiles) {
    // This package has no Demo folder, so the files are taken from beside Setup.exe. The fixture's
    // own package stays unused.
    TemporaryPackage flat;
    flat.file("Setup.exe");
    flat.file("demo.exe");
    flat.file("z.dll");
    flat.file("Setup.ini.123.new");  // left by an interrupted run
    InitRequest request = demoRequest(flat);
    // Already ends in a backslash: the manifest must hold that one and not a second.
    request.installDir = "D:\\Program Files\\Demo\\";
    writeInitialManifest(request);

    EXPECT_EQ(flat.read("Setup.ini"),
              crlfLines({"Demo 1.0", "Demo", "D:\\Program Files\\Demo\\", "2", "demo.exe", "z.dll"}));
    EXPECT_TRUE(checkPackage(flat.root()).findings.empty());
}

TEST_F(InitTest, TheMainProgramIsFoundWhateverItsCase) {
    InitRequest request = demoRequest(package);
    request.mainExe = "DEMO.EXE";
    writeInitialManifest(request);
    // The manifest takes the spelling found on disk, not the one in the request. The count stays
    // 4, so the main program is not listed again among the rest under its other spelling.
    EXPECT_NE(package.read("Setup.ini").find("\r\n4\r\ndemo.exe\r\n"), std::string::npos);
}

TEST_F(InitTest, KeepsAnExistingManifestUnlessForced) {
    package.file("setup.ini", "hand written");
    // The existing file is setup.ini, not Setup.ini, so it has to be found regardless of case even
    // where the file system tells the two apart.
    EXPECT_THROW(writeInitialManifest(demoRequest(package)), InitRefused);
    EXPECT_EQ(package.read("setup.ini"), "hand written");

    InitRequest forced = demoRequest(package);
    forced.force = true;
    writeInitialManifest(forced);
    // Replaced under its own name: a Windows folder can hold only one of them.
    EXPECT_NE(package.read("setup.ini").find("demo.exe"), std::string::npos);
    EXPECT_EQ(package.listing(), "Demo Setup.exe setup.ini");
}

// UTF-8 from the command line and from Linux file names is written in code
// page 1252, and the manifest then finds those files.
TEST_F(InitTest, WritesUtf8TextInTheCodePage) {
    package.file("Demo/Caf\xc3\xa9.txt");
    InitRequest request = demoRequest(package);
    // The literal is split because a hex escape runs on through every hex digit, and the d of
    // "dition" would be read as part of it.
    request.title = "Tool \xc3\xa9" "dition";
    writeInitialManifest(request);
    // Shows that sorting ignores case: by byte value the capital C of the new name would put it
    // before b.dll, but it comes after c.DAT, since a dot sorts before the letter a.
    EXPECT_EQ(package.read("Setup.ini"), crlfLines({"Tool \xe9" "dition", "Demo", "C:\\Program Files\\Demo\\", "5",
                                                    "demo.exe", "A.txt", "b.dll", "c.DAT", "Caf\xe9.txt"}));
    // It reads right in 1252 only: the one warning that says so.
    const CheckReport report = checkPackage(package.root());
    // Both the title and a file name hold such a character, yet a single finding covers the
    // manifest.
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_STREQ(report.findings[0].id, ids::kNonAscii);
}

TEST_F(InitTest, RefusesAndWritesNothing) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing. It gets both
        // arguments so that a case can spoil either the request or the files on disk.
        void (*change)(InitRequest&, const TemporaryPackage&);
        // Only a part of the expected exception text, matched with find.
        const char* message;
    };
    const Case cases[] = {
        {"missing main", [](InitRequest& r, const TemporaryPackage&) { r.mainExe = "other.exe"; },
         "the main program 'other.exe' is not a file in"},
        {"line break in the title", [](InitRequest& r, const TemporaryPackage&) { r.title = "Demo\r\n5"; },
         "holds a line break"},
        {"relative install folder", [](InitRequest& r, const TemporaryPackage&) { r.installDir = "Apps\\Demo"; },
         "has errors"},
        {"file name Windows refuses", [](InitRequest&, const TemporaryPackage& p) { p.file("Demo/aux.h"); },
         "has errors"},
        {"file name the code page lacks", [](InitRequest&, const TemporaryPackage& p) { p.file("Demo/\xe6\x97\xa5.txt"); },
         "the file name '\xe6\x97\xa5.txt' holds '\xe6\x97\xa5', which code page 1252 lacks"},
        {"title the code page lacks", [](InitRequest& r, const TemporaryPackage&) { r.title = "Tool \xe2\x98\x83"; },
         "holds '\xe2\x98\x83', which code page 1252 lacks"},
        {"file name with a line break", [](InitRequest&, const TemporaryPackage& p) { p.file("Demo/a\nb"); },
         "holds a line break"},
        {"not a folder", [](InitRequest& r, const TemporaryPackage& p) { r.dir = p.root() / "Setup.exe"; },
         "is not a folder"},
    };
    for (const Case& c : cases) {
        // A new package for each case, so a bad file name added by one cannot cause the refusal in
        // another.
        TemporaryPackage fresh;
        fresh.file("Demo/demo.exe");
        fresh.file("Setup.exe");
        InitRequest request = demoRequest(fresh);
        // Runs after the files and the request are made, because a case may overwrite a field or
        // point the folder at the existing Setup.exe.
        c.change(request, fresh);
        try {
            writeInitialManifest(request);
            // Records the failure and carries on, so the folder is still examined and the
            // remaining cases still run.
            ADD_FAILURE() << c.what << ": written";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
        // Neither Setup.ini nor the new file it was written to stays behind.
        EXPECT_EQ(fresh.listing().find("Setup.ini"), std::string::npos) << c.what << ": " << fresh.listing();
    }
}

// A manifest with warnings only is written, and its warnings come back.
TEST_F(InitTest, WritesAManifestWithOnlyWarningsAndHandsThemBack) {
    struct Case {
        const char* what;
        void (*change)(InitRequest&, const TemporaryPackage&);
        const char* id;
    };
    const Case cases[] = {
        {"install folder outside Program Files",
         [](InitRequest& r, const TemporaryPackage&) { r.installDir = "D:\\Apps\\Demo"; },
         ids::kOutsideProgramFiles},
        {"program name Windows would change", [](InitRequest& r, const TemporaryPackage& p) {
             // Not a folder name Windows keeps, so Setup.exe takes the files
             // from beside itself.
             r.programName = "Demo?";
             // The main program must also exist beside Setup.exe, or this case would be refused
             // for a missing main program instead of giving its warning.
             p.file("demo.exe");
         },
         ids::kProgramNameRefused},
    };
    for (const Case& c : cases) {
        TemporaryPackage fresh;
        fresh.file("Demo/demo.exe");
        fresh.file("Setup.exe");
        InitRequest request = demoRequest(fresh);
        c.change(request, fresh);
        const InitResult result = writeInitialManifest(request);
        ASSERT_EQ(result.warnings.size(), 1u) << c.what;
        EXPECT_STREQ(result.warnings[0].id, c.id) << c.what;
        EXPECT_EQ(result.manifestPath, fresh.root() / "Setup.ini") << c.what;
        // Compares pointers, not text, which works because the table entry was set from the same
        // constant. That case has an extra demo.exe in the root, listed last because capitals sort
        // first.
        EXPECT_EQ(fresh.listing(), c.id == ids::kProgramNameRefused ? "Demo Setup.exe Setup.ini demo.exe"
                                                                     : "Demo Setup.exe Setup.ini")
            << c.what;
    }
}

TEST_F(InitTest, ARefusalCarriesTheFindingsOfTheManifestItWouldWrite) {
    package.file("Demo/con.txt");
    try {
        writeInitialManifest(demoRequest(package));
        FAIL() << "written";
    } catch (const InitRefused& refused) {
        ASSERT_EQ(refused.findings.size(), 1u);
        // Four header lines come first, then demo.exe on 5, A.txt on 6, b.dll on 7, c.DAT on 8 and
        // con.txt on 9. Another file in SetUp that sorts before con.txt would shift this number.
        EXPECT_EQ(refused.findings[0].line, 9u);
        EXPECT_NE(refused.findings[0].text.find("reserved device name CON"), std::string::npos);
    }
}

}  // namespace
}  // namespace setupcheck
