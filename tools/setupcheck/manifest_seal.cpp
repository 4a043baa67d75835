/*
 * Compares the seal in a package's manifest with the files it lists, and writes the manifest anew
 * with a fresh seal. Both tasks find an entry by joining it to the source folder's text and
 * resolving the result through PackageFolder, so upper and lower case are treated alike. Sealing
 * first runs the full package check, then splits the old manifest into parts, builds the new text
 * in memory, and only then touches the disk. The new file replaces the old one by a rename, so a
 * failure before that leaves the existing manifest as it was.
 */
#include "manifest_seal.h"

#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "ansi_path.h"
#include "display_text.h"
#include "file_hash.h"
#include "finding_ids.h"
#include "manifest_check.h"
#include "manifest_layout.h"
#include "package_check.h"
#include "package_seal.h"
#include "setup_settings.h"
#include "text_rules.h"

namespace setupcheck {

namespace fs = std::filesystem;

namespace {

// Gives nothing for a missing file, a folder or a size that cannot be read, so callers need only
// one test for all three.
std::optional<std::uint64_t> sizeOfFile(PackageFolder& folder, const std::string& path) {
    const Lookup found = folder.find(path);
    if (found.kind != Lookup::Kind::File) return std::nullopt;
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(found.path, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

// The manifest's lines as Setup.exe reads them: the header and the list, and
// what lies between the list and an earlier seal.
struct ManifestParts {
    std::vector<std::string> headerAndList;
    std::vector<std::string> between;
};

// The last header line, the main program, is itself an entry, so the first loop stops one line
// short and leaves it to the list. sealPackage starts its entries at the same index; the two must
// change together.
ManifestParts readParts(setup::LineSplitter& lines) {
    ManifestParts parts;
    for (std::size_t i = 0; i < setup::kHeaderLineCount - 1; ++i) parts.headerAndList.push_back(lines.nextLine());
    while (!lines.atEnd()) {
        std::string line = lines.nextLine();
        // The blank line that ends the list is dropped here; sealPackage writes its own.
        if (setup::isBlank(line)) break;
        parts.headerAndList.push_back(std::move(line));
    }
    // An earlier seal is cut off from its heading to the end, so sealing twice does not stack two
    // seals. Trailing blank lines go too: "note", "", "" becomes just "note", and the file does
    // not grow by a blank line each time.
    while (!lines.atEnd()) {
        std::string line = lines.nextLine();
        if (line == setup::kSealHeading) break;
        parts.between.push_back(std::move(line));
    }
    while (!parts.between.empty() && setup::isBlank(parts.between.back())) parts.between.pop_back();
    return parts;
}

}  // namespace

void checkSeal(FindingList& findings, PackageFolder& folder, PackageFolderServices& services,
               const std::string& manifestName, const std::string& sourceDir) {
    std::optional<std::string> changed;
    const std::optional<std::string> problem = setup::sealProblem(
        services, manifestName, [&](const std::string& entry) { return sizeOfFile(folder, sourceDir + entry); },
        [&](const setup::SealedFile& sealed) {
            // Only the first changed file is reported, so later ones are not hashed once it is
            // known.
            if (changed) return;
            // A file that yields no hash compares unequal to the sealed one and so counts as
            // changed.
            const std::optional<std::string> hash = sha256OfFile(folder.find(sourceDir + sealed.name).path);
            if (hash != sealed.sha256) changed = sealed.name;
        });
    if (problem) {
        findings.error(0, ids::kSealMismatch,
                       "the seal does not match the package; Setup.exe stops Start with \"" + *problem + "\"");
        return;
    }
    if (changed)
        findings.error(0, ids::kSealChangedFile,
                       setupcheck::quoted(*changed) + ": " + setup::kChangedFileReason +
                           " Setup.exe does not install it, nor any file after it (run setupcheck --seal once the "
                           "files are the ones to ship)");
}

SealResult sealPackage(const fs::path& dir) {
    const CheckReport check = checkPackage(dir);
    std::size_t otherErrors = 0;
    // Errors about a stale seal do not count, since a new seal is what replaces it.
    for (const Finding& finding : check.findings)
        if (finding.severity == Severity::Error && std::string(finding.id) != ids::kSealMismatch &&
            std::string(finding.id) != ids::kSealChangedFile)
            ++otherErrors;
    // Fewer findings than errors means that some errors were counted but not kept. With 12 errors
    // and 10 findings, at least two cannot be looked at here, so the package is refused.
    if (otherErrors > 0 || check.findings.size() < check.errors)
        throw SealRefused("nothing written: the package has errors; fix those that setupcheck reports first");

    PackageFolder folder(dir);
    PackageFolderServices services(folder);
    const Lookup manifest = folder.find(setup::kManifestName);
    std::unique_ptr<setup::LineSplitter> lines = services.openTextFile(setup::kManifestName);
    const ManifestParts parts = readParts(*lines);
    // Closes the manifest before the rename below: Windows does not replace a file that is still
    // open this way.
    lines.reset();
    const std::string sourceDir =
        setup::sourceFolderFor(folder.rootText(), parts.headerAndList.at(1), services);

    std::string text;
    for (const std::string& line : parts.headerAndList) text += line + "\r\n";
    text += "\r\n";
    for (const std::string& line : parts.between) text += line + "\r\n";
    if (!parts.between.empty()) text += "\r\n";
    text += std::string(setup::kSealHeading) + "\r\n";
    SealResult result;
    result.manifestPath = manifest.path;
    // An entry that cannot be read throws while the text is still only in memory, so no new file
    // is left behind.
    for (std::size_t i = setup::kHeaderLineCount - 1; i < parts.headerAndList.size(); ++i) {
        const std::string& entry = parts.headerAndList[i];
        const Lookup file = folder.find(sourceDir + entry);
        const std::optional<std::uint64_t> size = sizeOfFile(folder, sourceDir + entry);
        // A hash is asked for only when the size is known, so testing the hash alone also covers
        // the size used below.
        const std::optional<std::string> hash = size ? sha256OfFile(file.path) : std::nullopt;
        if (!hash) throw SealRefused("nothing written: cannot read " + setupcheck::quoted(entry));
        text += setup::sealLine(*hash, *size, entry) + "\r\n";
        ++result.files;
    }

    std::random_device random;
    fs::path fresh;
    std::error_code ec;
    for (int attempt = 0; attempt < 100 && fresh.empty(); ++attempt) {
        fs::path candidate = folder.root() / ("Setup.ini." + std::to_string(random() % 1000000) + ".new");
        // Looks at the name without following links, so a link whose target is gone still counts
        // as taken.
        if (!fs::exists(fs::symlink_status(candidate, ec))) fresh = candidate;
    }
    if (fresh.empty()) throw SealRefused("cannot find a free name for a new file in " + setupcheck::quoted(ansiText(dir)));
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // Tested after the close, because buffered bytes may fail to reach the disk only then.
        if (!out) {
            fs::remove(fresh, ec);
            throw SealRefused("cannot write " + setupcheck::quoted(ansiText(fresh)));
        }
    }
    fs::rename(fresh, manifest.path, ec);
    if (ec) {
        // A second error code, so that the removal does not overwrite the rename's error before
        // its message is built.
        std::error_code ignored;
        fs::remove(fresh, ignored);
        throw SealRefused("cannot rename the new manifest to " + setupcheck::quoted(ansiText(manifest.path)) + ": " +
                          ec.message());
    }
    return result;
}

}  // namespace setupcheck
