#include "removal_script.h"

#include "path_rules.h"
#include "setup_settings.h"

namespace setup {

const char* const kRemovalScriptPath = "c:\\uninstall.bat";

namespace {

std::string doublePercentSigns(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        result += c;
        if (c == '%') result += '%';
    }
    return result;
}

std::string quoted(const std::string& path) { return "\"" + doublePercentSigns(path) + "\""; }

}  // namespace

RemovalTarget removalTargetFor(const std::string& runningProgram, const std::string& installDir) {
    if (!installDir.empty() && samePathIgnoringCase(folderPartOf(runningProgram), installDir))
        return {runningProgram, withoutTrailingBackslash(folderPartOf(runningProgram))};
    return {installDir + kSetupProgramName, withoutTrailingBackslash(installDir)};
}

std::string restartRemovalMessage(const RemovalTarget& target, const std::string& reason) {
    return std::string(kRemovalScriptPath) + " could not be written: " + reason + "\n'" + target.programFile +
           "' and the folder '" + target.folder + "' will be removed when Windows next starts.";
}

std::string pauseProgramIn(const std::string& systemFolder) {
    if (systemFolder.empty()) return {};
    return withoutTrailingBackslash(systemFolder) + "\\timeout.exe";
}

std::vector<std::string> removalScriptLines(const RemovalTarget& target, const std::string& pauseProgram,
                                            int tries) {
    const std::string program = quoted(target.programFile);
    // Without a pause program the line stays, as a remark: the tries run on.
    const std::string pause =
        pauseProgram.empty() ? "rem no pause program" : quoted(pauseProgram) + " /t 1 /nobreak <con >nul 2>&1";
    // The first line reads the script's input, which the setup program holds
    // open until it ends: the tries start once it has gone. The counter is the
    // script's own, set here, so nothing inherited from the environment
    // changes how often it tries. The pause reads the console, not the input.
    return {
        "set /p ended=",
        "set tries=0",
        ":try",
        "Erase " + program,
        "if not exist " + program + " goto done",
        "set /a tries+=1",
        "if %tries% geq " + std::to_string(tries) + " goto done",
        pause,
        "goto try",
        ":done",
        "rmdir " + quoted(target.folder),
        "Erase " + quoted(kRemovalScriptPath),
    };
}

}  // namespace setup
