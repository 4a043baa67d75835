/*
 * Reads the arguments from left to right into one Options value, then checks the combination as a
 * whole. Each argument is split into a name and an optional attached value, and the name picks the
 * branch that stores it. Any fault is thrown as UsageError, so a caller gets either a complete,
 * consistent Options or none. Nothing is carried out here: help, version and the modes are only
 * recorded for the caller.
 */
#include "command_line.h"

#include <algorithm>

#include "display_text.h"
#include "finding_ids.h"

namespace setupcheck {

// Written by hand and not derived from the parser, so a change to an option in valueTarget or
// parseOptions has to be made here too.
const char* const kUsage =
    "usage: setupcheck [--quiet] [--format=text|json|sarif] [--code-page N] [--allow ID]...\n"
    "                  [--warnings-as-errors] [DIR | DIR/Setup.ini]\n"
    "       setupcheck --init DIR --title TEXT --name NAME --install-dir PATH --main FILE [--force]\n"
    "                  [--code-page N] [--allow ID]... [--warnings-as-errors]\n"
    "       setupcheck --seal DIR\n"
    "       setupcheck --version | -V | --help | -h\n"
    "Checks DIR's Setup.ini (default: the current folder) and the files it lists, as Setup.exe\n"
    "started in DIR would read them, and DIR's Setup.exe when it is there. Each finding ends\n"
    "with its id in brackets; --format=json prints {\"findings\": [...], \"summary\": {...}} and\n"
    "--format=sarif a SARIF 2.1.0 log instead. --allow ID leaves out the warnings of that id.\n"
    "Setup.ini is read in ANSI code page N (default 1252; 932 for Japanese, 65001 for machines\n"
    "set to UTF-8), as on a Windows machine set to it; on Linux its names are matched to UTF-8\n"
    "file names, and --init converts UTF-8 values and file names to that code page.\n"
    "Every option with a value takes it as --option=value or --option value.\n"
    "Exit status: 0 no errors (warnings too, unless --warnings-as-errors), 1 warnings with\n"
    "--warnings-as-errors, 2 errors, 3 a bad command line or a folder that cannot be read.\n"
    "--init writes DIR/Setup.ini from the files in DIR/NAME (or DIR itself) unless the result\n"
    "has errors, and prints its warnings and the files it left out (sub-folders, special\n"
    "files), which count as warnings for the exit status, and seals it as --seal does.\n"
    "--seal writes each listed file's size and SHA-256 into DIR/Setup.ini after its list (a\n"
    "[Files] section), so that Setup.exe refuses a package cut short or changed; run it again\n"
    "whenever a file changes, and before signing: the signature covers the seal.\n";

namespace {

// The options that take a value, and where it goes.
std::optional<std::string>* valueTarget(Options& options, const std::string& name) {
    // The pointer leads into the caller's Options, so the parser can test for a repeat and store
    // the value through it. Null means that the name belongs to a later branch; --format and
    // --allow take values too, but are stored in another form.
    if (name == "--code-page") return &options.codePage;
    if (name == "--init") return &options.init;
    if (name == "--seal") return &options.seal;
    if (name == "--title") return &options.title;
    if (name == "--name") return &options.name;
    if (name == "--install-dir") return &options.installDir;
    if (name == "--main") return &options.mainExe;
    return nullptr;
}

// The match is exact, so "JSON" is refused.
OutputFormat formatNamed(const std::string& name) {
    if (name == "text") return OutputFormat::Text;
    if (name == "json") return OutputFormat::Json;
    if (name == "sarif") return OutputFormat::Sarif;
    throw UsageError("--format takes text, json or sarif, not " + quoted(name));
}

void allow(Options& options, const std::string& id) {
    // A mistyped id is refused here; otherwise it would silence nothing and nobody would be told.
    // Giving a valid id twice is harmless, since the ids go into a set.
    const std::vector<std::string_view> known = ids::allFindingIds();
    if (std::find(known.begin(), known.end(), id) == known.end())
        throw UsageError("--allow " + quoted(id) + ": no finding has that id");
    options.allowed.insert(id);
}

// Runs after the last argument because options may come in any order. The optionals are tested for
// presence, not content: "--title=" counts as given, with an empty value.
void checkCombination(const Options& options) {
    const bool initValues = options.title || options.name || options.installDir || options.mainExe || options.force;
    if (options.seal) {
        if (options.init || options.dir || initValues) throw UsageError("--seal takes its folder as its only value");
        if (options.format != OutputFormat::Text) throw UsageError("--format goes with a check, not with --seal");
    }
    // When --seal was given, the block above has already ruled out --init and its values, so
    // neither branch here applies.
    if (options.init) {
        if (options.dir) throw UsageError("--init takes its folder as its value");
        if (!options.title || !options.name || !options.installDir || !options.mainExe)
            throw UsageError("--init needs --title, --name, --install-dir and --main");
        if (options.format != OutputFormat::Text) throw UsageError("--format goes with a check, not with --init");
    } else if (initValues) {
        throw UsageError("--title, --name, --install-dir, --main and --force go with --init");
    }
}

}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options options;
    bool formatGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "--name=value" or "--name" followed by its value.
        const std::size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
        const std::string name = arg.substr(0, equals);
        // Call this at most once per argument, as the two-argument form moves i on to the value.
        // The next argument is taken whatever it looks like: "--title --force" makes "--force" the
        // title.
        const auto value = [&]() -> std::string {
            if (equals != std::string::npos) return arg.substr(equals + 1);
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            return args[++i];
        };
        // Refuses "--quiet=" as well as "--quiet=1", since the "=" alone decides.
        const auto noValue = [&] {
            if (equals != std::string::npos) throw UsageError(name + " takes no value");
        };
        if (std::optional<std::string>* target = valueTarget(options, name)) {
            // Tests whether the optional is filled, so a repeat is caught even when the first
            // value was empty.
            if (*target) throw UsageError(name + " is given twice");
            *target = value();
        } else if (name == "--format") {
            // options.format starts as Text and cannot show whether it was set, hence the separate
            // flag.
            if (formatGiven) throw UsageError("--format is given twice");
            formatGiven = true;
            options.format = formatNamed(value());
        } else if (name == "--allow") {
            allow(options, value());
        } else if (name == "--help" || name == "-h") {
            noValue();
            options.help = true;
        } else if (name == "--version" || name == "-V") {
            noValue();
            options.version = true;
        } else if (name == "--quiet" || name == "-q") {
            noValue();
            options.quiet = true;
        } else if (name == "--force") {
            noValue();
            options.force = true;
        } else if (name == "--warnings-as-errors") {
            noValue();
            options.warningsAsErrors = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not count as an option and is taken as the folder, like any argument
            // without a leading dash.
            throw UsageError("unknown option " + quoted(name));
        } else if (options.dir) {
            throw UsageError("one folder or Setup.ini only");
        } else {
            options.dir = arg;
        }
    }
    checkCombination(options);
    return options;
}

}  // namespace setupcheck
