// setupcheck: checks a package for Setup.exe, or writes a starting Setup.ini.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ansi_path.h"
#include "display_text.h"
#include "manifest_check.h"
#include "manifest_init.h"
#include "package_folder.h"
#include "program_file_check.h"

namespace {

using setupcheck::Finding;
using setupcheck::Severity;

const char* const kUsage =
    "usage: setupcheck [--quiet] [DIR]\n"
    "       setupcheck --init DIR --title TEXT --name NAME --install-dir PATH --main FILE [--force]\n"
    "Checks DIR's Setup.ini (default: the current folder) and the files it lists, as Setup.exe\n"
    "started in DIR would read them, and DIR's Setup.exe when it is there.\n"
    "Exit status: 0 clean, 1 warnings only, 2 errors.\n"
    "--init writes DIR/Setup.ini from the files in DIR/NAME (or DIR itself).\n";

constexpr int kErrorStatus = 2;

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    bool help = false;
    bool quiet = false;
    bool force = false;
    std::optional<std::string> dir;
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
        } else if (arg == "--quiet" || arg == "-q") {
            options.quiet = true;
        } else if (arg == "--force") {
            options.force = true;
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
            throw UsageError("one folder only");
        } else {
            options.dir = arg;
        }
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

void printFindings(const std::string& file, const std::vector<Finding>& findings, bool quiet) {
    std::size_t errors = 0;
    for (const Finding& finding : findings) {
        if (finding.severity == Severity::Error) ++errors;
        if (quiet && finding.severity != Severity::Error) continue;
        std::printf("%s\n", setupcheck::formatFinding(file, finding).c_str());
    }
    const std::size_t warnings = findings.size() - errors;
    if (!quiet && !findings.empty())
        std::printf("%s: %zu error%s, %zu warning%s\n", file.c_str(), errors, errors == 1 ? "" : "s", warnings,
                    warnings == 1 ? "" : "s");
}

// The manifest's name as the user reached it: "Setup.ini", or "DIR/Setup.ini".
std::string shownManifestName(const std::optional<std::string>& dir, const std::filesystem::path& manifest) {
    const std::filesystem::path name = manifest.filename();
    if (!dir || *dir == ".") return setupcheck::printable(setupcheck::ansiText(name), 1000);
    return setupcheck::printable(setupcheck::ansiText(setupcheck::hostPath(*dir) / name), 1000);
}

int runCheck(const Options& options) {
    const setupcheck::CheckReport report = setupcheck::checkPackage(setupcheck::hostPath(options.dir.value_or(".")));
    printFindings(shownManifestName(options.dir, report.manifestPath), report.findings, options.quiet);
    const setupcheck::ProgramFileReport program =
        setupcheck::checkProgramFile(setupcheck::hostPath(options.dir.value_or(".")));
    printFindings(shownManifestName(options.dir, program.path), program.findings, options.quiet);
    return std::max(setupcheck::exitStatusFor(report.findings), setupcheck::exitStatusFor(program.findings));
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
        return 0;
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
        return options.init ? runInit(options) : runCheck(options);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "setupcheck: %s\n%s", e.what(), kUsage);
    } catch (const std::exception& e) {
        // PackageError (a folder that cannot be read) and anything unforeseen.
        std::fprintf(stderr, "setupcheck: %s\n", setupcheck::printable(e.what(), 1000).c_str());
    }
    return kErrorStatus;
}
