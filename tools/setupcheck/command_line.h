#pragma once
// setupcheck's command line: its options, read into one value, and the
// usage text. Every option that takes a value takes it as "--name=value" or
// as "--name value".
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace setupcheck {

// The command line cannot be followed.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class OutputFormat { Text, Json, Sarif };

struct Options {
    bool help = false;
    bool version = false;
    OutputFormat format = OutputFormat::Text;
    bool quiet = false;
    bool force = false;
    bool warningsAsErrors = false;
    // Finding ids whose warnings are not reported (--allow, repeatable).
    std::set<std::string> allowed;
    std::optional<std::string> dir;
    std::optional<std::string> codePage;
    std::optional<std::string> init;
    std::optional<std::string> seal;
    std::optional<std::string> title, name, installDir, mainExe;
};

// Raises UsageError for an unknown option, a missing or repeated value, an
// unknown finding id or format, or options that do not go together. Does not
// set the code page: that is the caller's (setManifestCodePage).
Options parseOptions(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace setupcheck
