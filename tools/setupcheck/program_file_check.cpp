/*
 * Finds Setup.exe in a package folder and puts it through successive checks, collecting the
 * findings in a ProgramFileReport. A failure that leaves the later checks without a basis (not a
 * file, unreadable, no PE image, not the 32-bit program) adds an error and returns at once; the
 * name-case and run-from-swap warnings let the checks go on. The signature comes last, as a chain
 * of exclusive cases: none, a damaged certificate table, or a well-framed one that is then held
 * against the manifest. The stream opened for the headers serves for the certificate table too.
 */
#include "program_file_check.h"

#include <fstream>
#include <string>

#include "ansi_path.h"
#include "display_text.h"
#include "finding_ids.h"
#include "package_folder.h"
#include "manifest_signature.h"
#include "manifest_signature_role.h"
#include "pe_header.h"
#include "setup_settings.h"

namespace setupcheck {

namespace {

// What the file is instead of a 32-bit Windows program, or "" when it is one.
std::string notA32BitProgram(const PeHeader& header) {
    // This test stands before the general machine test so that an x86-64 file gets the advice to
    // ship the 32-bit build, not a bare machine number (0x8664 would print as 34404).
    if (header.machine == kMachineAmd64 || header.pe32Plus)
        return "a 64-bit program, which 32-bit Windows cannot start; ship the 32-bit build";
    if (header.machine != kMachineI386) return "built for another processor (machine type " +
                                               std::to_string(header.machine) + ") than 32-bit x86";
    // A DLL normally carries the executable-image mark as well, so the next test alone would let
    // it pass.
    if ((header.characteristics & kFileDll) != 0) return "a DLL, not a program";
    if ((header.characteristics & kFileExecutableImage) == 0) return "not marked as a program that can run";
    if (header.subsystem != kSubsystemWindowsGui && header.subsystem != kSubsystemWindowsConsole)
        return "not a Windows desktop program (subsystem " + std::to_string(header.subsystem) + ")";
    return "";
}

// Which of the run-from-swap marks the file lacks ("" when it has both).
std::string missingRunFromSwap(const PeHeader& header) {
    const bool removable = (header.characteristics & kFileRemovableRunFromSwap) != 0;
    const bool network = (header.characteristics & kFileNetRunFromSwap) != 0;
    if (removable && network) return "";
    if (!removable && !network) return "from removable or network media";
    // The text names the medium whose mark is absent: with the removable mark set, it is the
    // network one that is lacking.
    return removable ? "from network media" : "from removable media";
}

}  // namespace

ProgramFileReport checkProgramFile(const std::filesystem::path& dir) {
    PackageFolder folder(dir);
    const Lookup program = folder.find(setup::kSetupProgramName);
    ProgramFileReport report;
    if (program.kind == Lookup::Kind::Missing) return report;
    report.path = program.path;
    auto error = [&](const char* id, const std::string& text) {
        report.findings.push_back({0, Severity::Error, id, text});
    };
    auto warning = [&](const char* id, const std::string& text) {
        report.findings.push_back({0, Severity::Warning, id, text});
    };

    if (!program.sameNameApartFromCase.empty())
        warning(ids::kProgramNameCase, "several files are named Setup.exe apart from case: a Windows folder holds only one of them; "
                "this check reads " + quoted(ansiText(program.path.filename())));
    if (program.kind != Lookup::Kind::File) {
        error(ids::kProgramNotAFile, "Setup.exe is not a file");
        return report;
    }
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(program.path, ec);
    std::ifstream file(program.path, std::ios::binary);
    // `size` means nothing when `ec` is set, so this must come before readPeHeader uses it. A
    // failed open sets no `ec`, which is why only a failed size query adds a system message.
    if (ec || !file) {
        error(ids::kProgramUnreadable, "cannot read Setup.exe" + (ec ? ": " + ec.message() : std::string()));
        return report;
    }

    PeHeader header;
    try {
        header = readPeHeader(file, size);
    } catch (const NotPeImage& e) {
        error(ids::kProgramNotWindows, std::string("Setup.exe is not a Windows program: ") + e.what());
        return report;
    }
    // readPeHeader accepts any machine, DLLs included; the choice of what counts as the right
    // program is made here.
    if (const std::string what = notA32BitProgram(header); !what.empty()) {
        error(ids::kProgramNot32Bit, "Setup.exe is " + what);
        return report;
    }
    if (const std::string media = missingRunFromSwap(header); !media.empty())
        warning(ids::kProgramNoRunFromSwap, "Setup.exe is not marked to run from the swap file when started " + media +
                ": Windows then pages it in from where it lies, and it dies without a word when the USB stick is "
                "pulled out or the share goes away; ship the Setup.exe this project builds, which is marked");
    if (header.certificateSize == 0) {
        warning(ids::kProgramUnsigned, "Setup.exe carries no signature: users see \"Unknown publisher\" when it asks for administrator "
                "rights, and a downloaded copy meets \"Windows protected your PC\"; sign it before shipping");
    } else if (const std::optional<std::string> problem = certificateTableProblem(file, size, header)) {
        error(ids::kProgramBadSignature, "Setup.exe carries a damaged signature: " + *problem + "; Windows rejects it as invalid");
    } else if (const Lookup manifest = folder.find(setup::kManifestName); manifest.kind == Lookup::Kind::File) {
        // certificateTableProblem has just shown that offset and size lie inside the file, so the
        // buffer is no larger than the file. The size is not 0 in this branch, so &table[0] points
        // at a real byte.
        std::string table(header.certificateSize, '\0');
        // The stream has been read several times by now; clearing its flags first lets the seek
        // take effect.
        file.clear();
        file.seekg(header.certificateOffset);
        file.read(&table[0], static_cast<std::streamsize>(table.size()));
        const Lookup signature = folder.find(setup::kManifestSignatureName);
        // When no signature file is found, the manifest's path with ".p7s" added is passed, so the
        // function gets a path in either case. Its answer also picks the id: kSignedByAnother has
        // one of its own, and other reasons share kManifestUnsigned.
        if (const std::optional<std::string> why = manifestSignatureProblem(
                table, manifest.path, signature.kind == Lookup::Kind::File ? signature.path : std::filesystem::path(manifest.path.string() + ".p7s")))
            error(*why == setup::kSignedByAnother ? ids::kManifestOtherSigner : ids::kManifestUnsigned,
                  "Setup.exe is signed, and it refuses Setup.ini at load: \"" + setup::manifestNotSignedMessage(*why) +
                      "\"; seal the package (setupcheck --seal), then sign Setup.ini with Setup.exe's certificate "
                      "(scripts/sign.sh --manifest)");
    }
    return report;
}

}  // namespace setupcheck
