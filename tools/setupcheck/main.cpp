// setupcheck: checks a package for Setup.exe, or writes a starting Setup.ini.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ansi_path.h"
#include "code_page_text.h"
#include "command_line.h"
#include "display_text.h"
#include "finding_output.h"
#include "manifest_check.h"
#include "manifest_init.h"
#include "manifest_seal.h"
#include "package_folder.h"
#include "path_rules.h"
#include "program_file_check.h"
#include "report_output.h"

namespace {

using setupcheck::Finding;
using setupcheck::Severity;

// Printed as it stands by --version, so it carries its own newline. The bare number below goes
// into the SARIF report, and the two must be changed together.
const char* const kVersion = "setupcheck 1.1.0, for Setup.exe 1.0.0.0\n";
const char* const kVersionNumber = "1.1.0";

using setupcheck::Options;
using setupcheck::OutputFormat;
using setupcheck::UsageError;

// "45 s", "5 min 3 s", "2 h 46 min".
std::string durationText(double seconds) {
    // Adding half a second before truncating rounds to the nearest second, so the units are chosen
    // from the rounded value: 59.6 becomes 60 and reads "1 min 0 s", not "60 s". The argument must
    // not be negative.
    const auto whole = static_cast<unsigned long long>(seconds + 0.5);
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    // From an hour on the seconds are dropped, not rounded: 9999 s is 2 whole hours and 166 whole
    // minutes, and 166 % 60 leaves "2 h 46 min".
    return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

// Prints one file's part of the text format: its kept findings, the number that were not kept,
// then a summary. Here quiet drops just the summary; what it does to the findings was settled
// earlier by the filter from filterOf.
void printFindings(const std::string& file, const setupcheck::CheckReport& report, bool quiet) {
    for (const std::string& line : setupcheck::findingLines(file, report.findings)) std::printf("%s\n", line.c_str());
    if (report.notKept > 0)
        std::printf("... and %zu more finding%s\n", report.notKept, report.notKept == 1 ? "" : "s");
    // With no errors and no warnings the summary is left out too, and with it the entry count and
    // the install time.
    if (quiet || report.errors + report.warnings == 0) return;
    std::string summary = file + ": " + std::to_string(report.errors) + (report.errors == 1 ? " error, " : " errors, ") +
                          std::to_string(report.warnings) + (report.warnings == 1 ? " warning" : " warnings");
    // Reports from reportOf never have their entries set, so this part is meant for the manifest's
    // report.
    if (report.entries > 0)
        summary += "; " + std::to_string(report.entries) + (report.entries == 1 ? " entry" : " entries") +
                   ": the install takes at least " +
                   durationText(static_cast<double>(report.entries) * setupcheck::kSecondsPerEntry);
    std::printf("%s\n", summary.c_str());
}

// A few findings (the program file's) counted and kept as a check keeps them.
setupcheck::CheckReport reportOf(const std::vector<Finding>& findings, const setupcheck::FindingFilter& filter) {
    // The list gets the same filter as the manifest check, so quiet and allowed findings are
    // treated alike for both files. The copying below matches ManifestCheck::run, and a new
    // counter has to be added in both places.
    setupcheck::FindingList list(filter);
    for (const Finding& finding : findings) list.add(finding);
    setupcheck::CheckReport report;
    report.findings = list.kept();
    report.errors = list.errors();
    report.warnings = list.warnings();
    report.allowed = list.allowed();
    report.notKept = list.notKept();
    return report;
}

// The braces fill FindingFilter by position, so this depends on the order of its members: quiet
// first, then the allowed findings.
setupcheck::FindingFilter filterOf(const Options& options) { return {options.quiet, options.allowed}; }

// The manifest's name as the user reached it: "Setup.ini", or "DIR/Setup.ini".
std::string shownManifestName(const std::optional<std::string>& dir, const std::filesystem::path& manifest) {
    // Just the file name is taken from the checked path; the folder part is the user's own
    // argument. With "pkg" the folder is put in front, with "." or no argument the name stands
    // alone. runCheck uses this for the program file as well.
    const std::filesystem::path name = manifest.filename();
    if (!dir || *dir == ".") return setupcheck::printable(setupcheck::ansiText(name), 1000);
    return setupcheck::printable(setupcheck::ansiText(setupcheck::hostPath(*dir) / name), 1000);
}

// The package folder the argument names: a folder, or its Setup.ini.
std::optional<std::string> packageFolderOf(const std::optional<std::string>& arg) {
    // No argument stays nullopt, which runCheck turns into "." and shownManifestName into a bare
    // file name.
    if (!arg) return arg;
    const std::filesystem::path path = setupcheck::hostPath(*arg);
    std::error_code ec;
    // The error_code form does not throw: a path that cannot be examined counts as no file and is
    // passed on as a folder, for the package check to deal with.
    if (!std::filesystem::is_regular_file(path, ec)) return arg;
    if (!setup::samePathIgnoringCase(setupcheck::ansiText(path.filename()), setup::kManifestName))
        throw UsageError(setupcheck::quoted(*arg) + " is a file but not Setup.ini: Setup.exe reads only Setup.ini");
    // A bare "Setup.ini" has an empty parent, which has to become "." to name the current folder;
    // "pkg/Setup.ini" gives "pkg".
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::string(".") : setupcheck::ansiText(parent);
}

// Checks the manifest and the program file separately, then merges them into one exit status and
// one output.
int runCheck(const Options& options) {
    const std::optional<std::string> given = packageFolderOf(options.dir);
    const std::filesystem::path dir = setupcheck::hostPath(given.value_or("."));
    const setupcheck::CheckReport report = setupcheck::checkPackage(dir, setup::kManifestName, filterOf(options));
    const std::string manifestName = shownManifestName(given, report.manifestPath);
    const setupcheck::ProgramFileReport program = setupcheck::checkProgramFile(dir);
    const setupcheck::CheckReport programReport = reportOf(program.findings, filterOf(options));
    const std::string programName = shownManifestName(given, program.path);
    // Taking the larger value gives the worse result of the two, which holds as long as the status
    // constants rise with severity.
    const int status = std::max(setupcheck::exitStatusFor(report, options.warningsAsErrors),
                                setupcheck::exitStatusFor(programReport, options.warningsAsErrors));
    // Holds pointers to the two local reports, so both must outlive the output below.
    const std::vector<setupcheck::FileFindings> files = {{manifestName, &report}, {programName, &programReport}};
    switch (options.format) {
        case OutputFormat::Json:
            std::fputs(setupcheck::jsonReport(files, status).c_str(), stdout);
            break;
        case OutputFormat::Sarif:
            std::fputs(setupcheck::sarifReport(files, kVersionNumber).c_str(), stdout);
            break;
        case OutputFormat::Text:
            printFindings(manifestName, report, options.quiet);
            printFindings(programName, programReport, options.quiet);
            break;
    }
    return status;
}

// Seals DIR's Setup.ini; false (with the reason on stderr) when nothing was written.
bool sealAndTell(const std::string& dir) {
    // A refusal to seal is told here and becomes false. Other exceptions pass through to main and
    // end in its usage status.
    try {
        const setupcheck::SealResult sealed = setupcheck::sealPackage(setupcheck::hostPath(dir));
        std::printf("setupcheck: sealed %s: %zu file%s with size and SHA-256\n",
                    setupcheck::printable(setupcheck::ansiText(sealed.manifestPath), 1000).c_str(), sealed.files,
                    sealed.files == 1 ? "" : "s");
        return true;
    } catch (const setupcheck::SealRefused& refused) {
        std::fprintf(stderr, "setupcheck: %s\n", refused.what());
        return false;
    }
}

int runSeal(const Options& options) {
    // Dereferences options.seal, so it may be called only when that option is set, as main does.
    return sealAndTell(*options.seal) ? setupcheck::kCleanStatus : setupcheck::kErrorsStatus;
}

// Writes a starting manifest and then seals it. The title, name, install folder and main program
// are dereferenced untested, so all four must be set whenever init is.
int runInit(const Options& options) {
    setupcheck::InitRequest request;
    request.dir = setupcheck::hostPath(*options.init);
    request.title = *options.title;
    request.programName = *options.name;
    request.installDir = *options.installDir;
    request.mainExe = *options.mainExe;
    request.force = options.force;
    request.filter = filterOf(options);
    try {
        const setupcheck::InitResult result = setupcheck::writeInitialManifest(request);
        // Named with its folder, wherever the command was run from.
        std::error_code ec;
        // If the absolute path cannot be formed, ec is set and the next line shows the path as
        // writeInitialManifest returned it.
        const std::filesystem::path written = std::filesystem::absolute(result.manifestPath, ec).lexically_normal();
        const std::string shown = setupcheck::printable(setupcheck::ansiText(ec ? result.manifestPath : written), 1000);
        for (const Finding& warning : result.warnings)
            std::printf("%s\n", setupcheck::formatFinding(shown, warning).c_str());
        for (const std::string& note : result.notes) std::printf("setupcheck: %s\n", note.c_str());
        std::printf("setupcheck: wrote %s with %zu file%s\n", shown.c_str(), result.fileCount,
                    result.fileCount == 1 ? "" : "s");
        if (result.filesLeftOut > 0)
            std::printf("setupcheck: %zu file%s left out: the package installs without %s\n", result.filesLeftOut,
                        result.filesLeftOut == 1 ? "" : "s", result.filesLeftOut == 1 ? "it" : "them");
        // sealPackage is given just the folder, so the manifest must be on disk first. When
        // sealing is refused, the manifest just written stays there and the run still ends with
        // the errors status.
        if (!sealAndTell(*options.init)) return setupcheck::kErrorsStatus;
        // Files left out weigh as warnings do.
        const bool warned = !result.warnings.empty() || result.filesLeftOut > 0;
        return warned && options.warningsAsErrors ? setupcheck::kWarningsStatus : setupcheck::kCleanStatus;
    } catch (const setupcheck::InitRefused& refused) {
        std::fprintf(stderr, "setupcheck: %s\n", refused.what());
        // No manifest path comes with a refusal, so these findings are shown under the plain name,
        // and on stderr.
        for (const Finding& finding : refused.findings)
            std::fprintf(stderr, "%s\n", setupcheck::formatFinding("Setup.ini", finding).c_str());
        return setupcheck::kErrorsStatus;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // The program's own name, argv[0], is skipped.
        const Options options = setupcheck::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::fputs(setupcheck::kUsage, stdout);
            return setupcheck::kCleanStatus;
        }
        if (options.version) {
            std::fputs(kVersion, stdout);
            return setupcheck::kCleanStatus;
        }
        // The code page has to be set before any of the three commands below starts reading or
        // writing manifest text.
        if (options.codePage) {
            const std::string& text = *options.codePage;
            // At most five digits and nothing else, so std::stoi below can neither throw nor
            // overflow: "1252" passes, while "", "+1252" and "123456" do not. The || keeps stoi
            // from running on a text that failed.
            const bool digits =
                !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
            if (!digits || !setupcheck::setManifestCodePage(std::stoi(text)))
                throw UsageError("code page " + setupcheck::quoted(text) + " is not one setupcheck can read");
        }
        // Seal comes before init, and a plain check is what runs when neither is given.
        if (options.seal) return runSeal(options);
        return options.init ? runInit(options) : runCheck(options);
    } catch (const UsageError& e) {
        // Wrong usage also gets the usage text, other failures just their message. Both handlers
        // fall through to the return at the end.
        std::fprintf(stderr, "setupcheck: %s\n%s", e.what(), setupcheck::kUsage);
    } catch (const std::exception& e) {
        // PackageError (a folder that cannot be read) and anything unforeseen.
        std::fprintf(stderr, "setupcheck: %s\n", setupcheck::printable(e.what(), 1000).c_str());
    }
    return setupcheck::kUsageStatus;
}
