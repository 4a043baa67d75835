/*
 * Decides before an install whether the package is whole and fits on the drive, and returns either
 * a message that stops it or nothing. sealProblem reads the file list and the sealed section side
 * by side with two readers on the same manifest, so neither is held in memory. packageProblem runs
 * that walk first, then adds up file sizes and compares the sum with the free space.
 */
#include "package_check.h"

#include <limits>

#include "entry_rules.h"
#include "manifest_layout.h"
#include "path_rules.h"

namespace setup {

const char* const kDamagedPackageAdvice =
    "The package is damaged or incomplete: please obtain it again. Nothing was installed.";
const char* const kChangedFileReason = "The file is not the one the package was sealed with.";

namespace {

std::string sizeText(std::uint64_t bytes) { return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes"); }

// A missing size adds nothing. A sum that would overflow stays at the largest value instead of
// wrapping round to a small one that seems to fit.
void addSize(std::uint64_t& total, std::optional<std::uint64_t> size) {
    if (!size) return;
    total = *size > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                       : total + *size;
}

}  // namespace

// Tenths are found in whole numbers. For 1,048,575 bytes whole is 0 and tenths 9 with a remainder:
// rounded down that is "0.9"; rounded up, tenths reaches 10 and carries, giving "1.0".
std::string megabytesText(std::uint64_t bytes, bool roundUp) {
    const std::uint64_t kMegabyte = 1024 * 1024;
    std::uint64_t whole = bytes / kMegabyte;
    const std::uint64_t rest = bytes % kMegabyte * 10;
    std::uint64_t tenths = rest / kMegabyte;
    if (roundUp && rest % kMegabyte != 0 && ++tenths == 10) {
        tenths = 0;
        ++whole;
    }
    return std::to_string(whole) + "." + std::to_string(tenths);
}

std::string damagedPackageMessage(const std::string& name, const std::string& what) {
    return "The package is damaged or incomplete: \"" + name + "\" " + what + ".\n" + kDamagedPackageAdvice;
}

std::optional<std::string> sealProblem(
    TextFileReader& textFiles, const std::string& manifest,
    const std::function<std::optional<std::uint64_t>(const std::string& entry)>& sizeOf,
    const std::function<void(const SealedFile&)>& eachSealed) {
    SealReader seal(textFiles, manifest);
    // Without a section there is nothing to compare, so a missing listed file goes unreported
    // here.
    if (!seal.sealed()) return std::nullopt;
    FileListReader list(textFiles, manifest);
    while (const std::optional<std::string> entry = list.next()) {
        const std::optional<SealedFile> sealed = seal.next();
        // Also catches a section shorter than the list: next() then gives nothing. Names must
        // match exactly, case included.
        if (!sealed || !sealed->wellFormed || sealed->name != *entry)
            return damagedPackageMessage(*entry, "is not sealed in its place in Setup.ini's file list");
        // A name that is never copied (it could reach outside the folders) is
        // not looked up; the seal still names it in its place.
        if (!isAcceptedEntry(*entry)) continue;
        const std::optional<std::uint64_t> size = sizeOf(*entry);
        if (!size) return damagedPackageMessage(*entry, "is missing");
        if (*size != sealed->size)
            return damagedPackageMessage(
                *entry, "has " + sizeText(*size) + " where the package had " + sizeText(sealed->size));
        // Sizes alone are compared in this walk; the hash is left to the callback, which sees no
        // skipped entry.
        if (eachSealed) eachSealed(*sealed);
    }
    // Reached when the list has ended, so one more sealed line means the two differ in length.
    if (const std::optional<SealedFile> extra = seal.next())
        return damagedPackageMessage(extra->name, "is sealed in Setup.ini but not in its list of files");
    return std::nullopt;
}

std::optional<std::string> packageProblem(const SetupSettings& settings, FileSystem& files,
                                          TextFileReader& textFiles, const std::string& manifest,
                                          const std::string& programFile) {
    if (std::optional<std::string> problem = sealProblem(
            textFiles, manifest, [&](const std::string& entry) { return files.fileSize(settings.SourceDir + entry); }))
        return problem;

    // The manifest and the setup program are counted even when the source is the install folder.
    std::uint64_t needed = 0;
    addSize(needed, files.fileSize(manifest));
    if (!programFile.empty()) addSize(needed, files.fileSize(programFile));
    // Run from the installed copy, every file is already in place.
    if (!files.samePath(settings.SourceDir, settings.InstallDir)) {
        FileListReader list(textFiles, manifest);
        while (const std::optional<std::string> entry = list.next())
            if (isAcceptedEntry(*entry)) addSize(needed, files.fileSize(settings.SourceDir + *entry));
    }
    // For "C:\Apps\Demo\" the root length is 3, so the space is asked for "C:\", which exists even
    // when the install folder does not yet.
    const std::string drive = settings.InstallDir.substr(0, rootLength(settings.InstallDir));
    const std::optional<std::uint64_t> free = files.freeSpace(drive);
    // Unknown free space does not stop the install, and room for exactly the needed bytes is
    // enough.
    if (free && *free < needed)
        return "There is not enough free space on drive " + withoutTrailingBackslash(drive) + " to install: it needs " +
               megabytesText(needed, true) + " MB, " + megabytesText(*free, false) + " MB are free.";
    return std::nullopt;
}

}  // namespace setup
