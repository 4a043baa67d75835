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
#include "display_text.h"
#include "finding_output.h"
#include "manifest_check.h"
#include "manifest_init.h"
#include "package_folder.h"
#include "path_rules.h"
#include "program_file_check.h"

namespace {

using setupcheck::Finding;
using setupcheck::Severity;

const char* const kUsage =
    "usage: setupcheck [--quiet] [--format=text|json] [--code-page N] [DIR | DIR/Setup.ini]\n"
    "       setupcheck --init DIR --title TEXT --name NAME --install-dir PATH --main FILE [--force]\n"
    "       setupcheck --version | --help\n"
    "Checks DIR's Setup.ini (default: the current folder) and the files it lists, as Setup.exe\n"
    "started in DIR would read them, and DIR's Setup.exe when it is there. Each finding ends\n"
    "with its id in brackets; --format=json prints a JSON array of {file, line, severity, id,\n"
    "message} instead. Setup.ini is read in ANSI code page N (default 1252, e.g. 932 for\n"
    "Japanese), as on a Windows machine set to it; on Linux its names are matched to UTF-8\n"
    "file names, and --init converts UTF-8 values and file names to that code page.\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors.\n"
    "--init writes DIR/Setup.ini from the files in DIR/NAME (or DIR itself); it exits 1 when\n"
    "it left files out (sub-folders, special files), 2 when it wrote nothing.\n";

const char* const kVersion = "setupcheck 1.0.0, for Setup.exe 1.0.0.0\n";

constexpr int kErrorStatus = 2;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool version = false;
    bool json = false;
    bool quiet = false;
    bool force = false;
    std::optional<std::string> dir;
    std::optional<std::string> codePage;
    std::optional<std::string> init;
    std::optional<std::string> title, name, installDir, mainExe;
};

Options parseOptions(int argc, char** argv) {
    Options options;
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::optional<std::string>& target) {
            if (i + 1 >= args.size()) throw UsageError(arg + " needs a value");
            if (target) throw UsageError(arg + " is given twice");
            target = args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--format=json" || arg == "--format=text") {
            options.json = arg == "--format=json";
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--code-page") {
            value(options.codePage);
        } else if (arg == "--init") {
            value(options.init);
        } else if (arg == "--title") {
            value(options.title);
        } else if (arg == "--name") {
            value(options.name);
        } else if (arg == "--install-dir") {
            value(options.installDir);
        } else if (arg == "--main") {
            value(options.mainExe);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError("unknown option " + setupcheck::quoted(arg));
        } else if (options.dir) {
            throw UsageError("one folder or Setup.ini only");
        } else {
            options.dir = arg;
        }
    }
    if (options.codePage) {
        const std::string& text = *options.codePage;
        const bool digits = !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || !setupcheck::setManifestCodePage(std::stoi(text)))
            throw UsageError("code page " + setupcheck::quoted(text) + " is not one setupcheck can read");
    }
    const bool initValues = options.title || options.name || options.installDir || options.mainExe || options.force;
    if (options.init) {
        if (options.dir) throw UsageError("--init takes its folder as its value");
        if (!options.title || !options.name || !options.installDir || !options.mainExe)
            throw UsageError("--init needs --title, --name, --install-dir and --main");
    } else if (initValues) {
        throw UsageError("--title, --name, --install-dir, --main and --force go with --init");
    }
    return options;
}

// "45 s", "5 min 3 s", "2 h 46 min".
std::string durationText(double seconds) {
    const auto whole = static_cast<unsigned long long>(seconds + 0.5);
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600) return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole / 60 % 60) + " min";
}

void printFindings(const std::string& file, const setupcheck::CheckReport& report, bool quiet) {
    for (const std::string& line : setupcheck::findingLines(file, report.findings)) std::printf("%s\n", line.c_str());
    if (report.notKept > 0)
        std::printf("... and %zu more finding%s\n", report.notKept, report.notKept == 1 ? "" : "s");
    if (quiet || report.errors + report.warnings == 0) return;
    std::string summary = file + ": " + std::to_string(report.errors) + (report.errors == 1 ? " error, " : " errors, ") +
                          std::to_string(report.warnings) + (report.warnings == 1 ? " warning" : " warnings");
    if (report.entries > 0)
        summary += "; " + std::to_string(report.entries) + (report.entries == 1 ? " entry" : " entries") +
                   ": the install takes at least " +
                   durationText(static_cast<double>(report.entries) * setupcheck::kSecondsPerEntry);
    std::printf("%s\n", summary.c_str());
}

// One JSON array of every finding kept, of both files.
void printJson(const std::vector<std::pair<std::string, const setupcheck::CheckReport*>>& reports) {
    std::string json = "[";
    for (const auto& [file, report] : reports)
        for (const Finding& finding : report->findings)
            json += std::string(json.size() == 1 ? "\n  " : ",\n  ") + setupcheck::findingJson(file, finding);
    std::printf("%s\n]\n", json.c_str());
}

// A few findings (the program file's) counted and kept as a check keeps them.
setupcheck::CheckReport reportOf(const std::vector<Finding>& findings, bool errorsOnly) {
    setupcheck::CheckReport report;
    for (const Finding& finding : findings) {
        const bool error = finding.severity == Severity::Error;
        ++(error ? report.errors : report.warnings);
        if (error || !errorsOnly) report.findings.push_back(finding);
    }
    return report;
}

// The manifest's name as the user reached it: "Setup.ini", or "DIR/Setup.ini".
std::string shownManifestName(const std::optional<std::string>& dir, const std::filesystem::path& manifest) {
    const std::filesystem::path name = manifest.filename();
    if (!dir || *dir == ".") return setupcheck::printable(setupcheck::ansiText(name), 1000);
    return setupcheck::printable(setupcheck::ansiText(setupcheck::hostPath(*dir) / name), 1000);
}

// The package folder the argument names: a folder, or its Setup.ini.
std::optional<std::string> packageFolderOf(const std::optional<std::string>& arg) {
    if (!arg) return arg;
    const std::filesystem::path path = setupcheck::hostPath(*arg);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return arg;
    if (!setup::samePathIgnoringCase(setupcheck::ansiText(path.filename()), setup::kManifestName))
        throw UsageError(setupcheck::quoted(*arg) + " is a file but not Setup.ini: Setup.exe reads only Setup.ini");
    const std::filesystem::path parent = path.parent_path();
    return parent.empty() ? std::string(".") : setupcheck::ansiText(parent);
}

int runCheck(const Options& options) {
    const std::optional<std::string> given = packageFolderOf(options.dir);
    const std::filesystem::path dir = setupcheck::hostPath(given.value_or("."));
    const setupcheck::CheckReport report = setupcheck::checkPackage(dir, setup::kManifestName, options.quiet);
    const std::string manifestName = shownManifestName(given, report.manifestPath);
    const setupcheck::ProgramFileReport program = setupcheck::checkProgramFile(dir);
    const setupcheck::CheckReport programReport = reportOf(program.findings, options.quiet);
    const std::string programName = shownManifestName(given, program.path);
    if (options.json) {
        printJson({{manifestName, &report}, {programName, &programReport}});
    } else {
        printFindings(manifestName, report, options.quiet);
        printFindings(programName, programReport, options.quiet);
    }
    return std::max(setupcheck::exitStatusFor(report), setupcheck::exitStatusFor(programReport));
}

int runInit(const Options& options) {
    setupcheck::InitRequest request;
    request.dir = setupcheck::hostPath(*options.init);
    request.title = *options.title;
    request.programName = *options.name;
    request.installDir = *options.installDir;
    request.mainExe = *options.mainExe;
    request.force = options.force;
    try {
        const setupcheck::InitResult result = setupcheck::writeInitialManifest(request);
        for (const std::string& note : result.notes) std::printf("setupcheck: %s\n", note.c_str());
        const std::string written = shownManifestName(options.init, result.manifestPath);
        std::printf("setupcheck: wrote %s with %zu file%s\n", written.c_str(), result.fileCount,
                    result.fileCount == 1 ? "" : "s");
        if (result.filesLeftOut == 0) return 0;
        std::printf("setupcheck: %zu file%s left out: the package installs without %s\n", result.filesLeftOut,
                    result.filesLeftOut == 1 ? "" : "s", result.filesLeftOut == 1 ? "it" : "them");
        return 1;
    } catch (const setupcheck::InitRefused& refused) {
        std::fprintf(stderr, "setupcheck: %s\n", refused.what());
        for (const Finding& finding : refused.findings)
            std::fprintf(stderr, "%s\n", setupcheck::formatFinding("Setup.ini", finding).c_str());
        return kErrorStatus;
    }
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = parseOptions(argc, argv);
        if (options.help) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (options.version) {
            std::fputs(kVersion, stdout);
            return 0;
        }
        return options.init ? runInit(options) : runCheck(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "setupcheck: %s\n%s", e.what(), kUsage);
    } catch (const std::exception& e) {
        // PackageError (a folder that cannot be read) and anything unforeseen.
        std::fprintf(stderr, "setupcheck: %s\n", setupcheck::printable(e.what(), 1000).c_str());
    }
    return kErrorStatus;
}
