/*
 * Turns the raw command line into a StartRequest. argumentsOf cuts off the program's name and
 * passes the rest to splitCommandLine, which applies the quote and backslash rules;
 * parseStartRequest then reads the resulting list, looking each argument up with switchNamed. A
 * line it can't accept comes back as a request with valid set to false, not as an exception.
 */
#include "command_line.h"

#include <cctype>
#include <optional>

#include "text_rules.h"

namespace setup {

const char* const kUsageText =
    "Setup.exe [/install | /uninstall] [/quiet | /passive] [/allusers] [/log FILE]\n\n"
    "/install, /uninstall: the procedure to run (the window opens with it chosen)\n"
    "/quiet: no window; the procedure runs at once and nothing is shown\n"
    "/passive: the window shows the progress and closes at the end\n"
    "/allusers: the shortcuts go to the folders of all users\n"
    "/log FILE: one line per step, with the time, into FILE\n\n"
    "Exit codes: 0 done, 3010 done once Windows restarts, 1602 cancelled, 1603 failed, "
    "1605 not installed, 1618 another setup is running, 1619 no usable Setup.ini, 87 bad command line.";

namespace {

bool isBlankChar(char c) { return c == ' ' || c == '\t'; }

enum class Switch { Install, Uninstall, Quiet, Passive, AllUsers, Log, Usage };

// Takes "/" or "-" before the name and ignores case, so "/Quiet" and "-QUIET" are the same switch.
// "--quiet" is none, since only one mark is removed, and neither is a lone "/".
std::optional<Switch> switchNamed(const std::string& argument) {
    if (argument.size() < 2 || (argument[0] != '/' && argument[0] != '-')) return std::nullopt;
    std::string name = argument.substr(1);
    // tolower is undefined for negative values, which a plain char above 0x7F can have, hence the
    // cast to unsigned char.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Named {
        const char* name;
        Switch value;
    };
    // Names here must be in lower case, because the argument is lowered before the comparison.
    static constexpr Named kSwitches[] = {
        {"install", Switch::Install}, {"uninstall", Switch::Uninstall}, {"quiet", Switch::Quiet},
        {"passive", Switch::Passive}, {"allusers", Switch::AllUsers},   {"log", Switch::Log},
        {"?", Switch::Usage},
    };
    for (const Named& known : kSwitches)
        if (name == known.name) return known.value;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> arguments;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlankChar(line[i])) ++i;
        if (i >= line.size()) break;
        std::string argument;
        bool quoted = false;
        // Quotes switch grouping on and off without ending the argument: a"b c"d gives the single
        // argument ab cd. A quote left open runs to the end of the line.
        while (i < line.size() && (quoted || !isBlankChar(line[i]))) {
            if (line[i] == '\\') {
                std::size_t backslashes = 0;
                while (i < line.size() && line[i] == '\\') ++backslashes, ++i;
                if (i < line.size() && line[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote groups;
                    // 2n+1: n backslashes and a quote as text.
                    argument.append(backslashes / 2, '\\');
                    // After an even count the quote is not consumed here; the next pass of the
                    // loop sees it and switches the grouping. So \\\" adds \" as text, while \\"
                    // adds one backslash and then opens or closes a quoted part.
                    if (backslashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                } else {
                    // Away from a quote backslashes are plain text, so C:\Logs\a.txt needs no
                    // doubling.
                    argument.append(backslashes, '\\');
                }
                continue;
            }
            if (line[i] == '"') {
                // Two quotes in a row inside a quoted part are one quote as text.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += line[i++];
        }
        // Reached for "" too, which gives an empty argument instead of vanishing.
        arguments.push_back(argument);
    }
    return arguments;
}

std::vector<std::string> argumentsOf(const std::string& commandLine) {
    // The program's name is read by other rules: up to the next quote when it
    // begins with one, else up to the first blank; no backslash escapes there.
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const std::size_t close = commandLine.find('"', 1);
        // With no closing quote the whole line is the name and no arguments remain. Otherwise the
        // loop below also skips whatever is attached to the closing quote, up to the first blank.
        i = close == std::string::npos ? commandLine.size() : close + 1;
    }
    while (i < commandLine.size() && !isBlankChar(commandLine[i])) ++i;
    return splitCommandLine(commandLine.substr(i));
}

StartRequest parseStartRequest(const std::vector<std::string>& arguments) {
    StartRequest request;
    request.anySwitch = !arguments.empty();
    std::optional<SetupMode> mode;
    std::optional<Attendance> attendance;
    // Even a refused line is quiet when it asks to be: no box waits for a click.
    StartRequest refused;
    refused.valid = false;
    refused.anySwitch = request.anySwitch;
    // Looks through the whole list before parsing, so a /quiet that follows the faulty argument
    // still counts.
    for (const std::string& argument : arguments)
        if (switchNamed(argument) == Switch::Quiet) refused.attendance = Attendance::Quiet;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::optional<Switch> named = switchNamed(arguments[i]);
        if (!named) return refused;
        switch (*named) {
            case Switch::Install:
            case Switch::Uninstall: {
                const SetupMode chosen = *named == Switch::Install ? SetupMode::Install : SetupMode::Uninstall;
                // Repeating the same switch is harmless; only /install together with /uninstall is
                // refused. Quiet and passive below follow the same rule.
                if (mode && *mode != chosen) return refused;
                mode = chosen;
                break;
            }
            case Switch::Quiet:
            case Switch::Passive: {
                const Attendance chosen = *named == Switch::Quiet ? Attendance::Quiet : Attendance::Passive;
                if (attendance && *attendance != chosen) return refused;
                attendance = chosen;
                break;
            }
            case Switch::AllUsers:
                request.allUsers = true;
                break;
            case Switch::Log:
                // The next argument is the file, whatever it looks like; one log only.
                if (i + 1 >= arguments.size() || isBlank(arguments[i + 1]) || !request.logFile.empty())
                    return refused;
                // Stepping over the file keeps the loop from reading it as a switch: "/log /quiet"
                // logs to a file named "/quiet" and leaves the attendance unset.
                request.logFile = arguments[++i];
                break;
            case Switch::Usage:
                // Parsing goes on, so an unknown switch after "/?" still refuses the line.
                request.usage = true;
                break;
        }
    }
    // Without a switch for them, mode and attendance keep the values a new StartRequest has.
    if (mode) request.mode = *mode;
    if (attendance) request.attendance = *attendance;
    return request;
}

}  // namespace setup
