#pragma once
// The findings of one check, kept within a fixed size however broken the
// manifest is: the first ones in line order are kept for printing, and the
// rest are only counted.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace setupcheck {

enum class Severity { Warning, Error };

struct Finding {
    std::size_t line = 1;
    Severity severity = Severity::Error;
    const char* id = "";  // one of finding_ids.h
    std::string text;
    // Findings of one id with the same non-empty group (the folder of the
    // entries they are about) are shown as one line with their count.
    std::string group = {};
    // The column (from 1) the finding points at, where one byte is the
    // cause; 0 for none.
    std::size_t column = 0;
};

// At most this many findings are kept (and printed).
constexpr std::size_t kKeptFindings = 1000;

// Which findings a check reports.
struct FindingFilter {
    // Warnings are counted but never kept (--quiet).
    bool errorsOnly = false;
    // Warnings of these ids are neither kept nor counted as warnings, only
    // as allowed (--allow). Errors are always reported.
    std::set<std::string> allowed = {};
};

class FindingList {
public:
    explicit FindingList(FindingFilter filter = {}) : filter_(std::move(filter)) {}

    // Findings may come in any order of lines; those kept stay sorted by line,
    // and among equal lines in the order they came.
    void add(Finding finding);
    void error(std::size_t line, const char* id, std::string text, std::string group = {}) {
        add({line, Severity::Error, id, std::move(text), std::move(group)});
    }
    void warning(std::size_t line, const char* id, std::string text, std::string group = {}) {
        add({line, Severity::Warning, id, std::move(text), std::move(group)});
    }

    const std::vector<Finding>& kept() const { return kept_; }
    std::size_t errors() const { return errors_; }
    std::size_t warnings() const { return warnings_; }
    std::size_t allowed() const { return allowed_; }
    // Findings of the kind kept that did not fit.
    std::size_t notKept() const { return (filter_.errorsOnly ? errors_ : errors_ + warnings_) - kept_.size(); }

private:
    FindingFilter filter_;
    std::size_t allowed_ = 0;
    std::vector<Finding> kept_;
    std::size_t errors_ = 0;
    std::size_t warnings_ = 0;
};

}  // namespace setupcheck
