/*
 * Turns findings into text lines or JSON objects. For text, one pass counts the members of each
 * group and a second prints the first member with that count, so the whole list must be at hand
 * before the first line is made. JSON output folds nothing: each finding becomes its own object,
 * with its strings escaped by the same helper.
 */
#include "finding_output.h"

#include <cstdio>
#include <map>
#include <utility>

#include "manifest_check.h"

namespace setupcheck {

std::vector<std::string> findingLines(const std::string& file, const std::vector<Finding>& findings) {
    // Per id and group: how many there are, and the last line among them.
    std::map<std::pair<std::string, std::string>, std::pair<std::size_t, std::size_t>> groups;
    for (const Finding& finding : findings) {
        if (finding.group.empty()) continue;
        auto& [count, lastLine] = groups[{finding.id, finding.group}];
        ++count;
        // Overwritten by each member, so it ends as the line of the last one in the list, which is
        // the highest only if the findings come sorted by line.
        lastLine = finding.line;
    }
    std::vector<std::string> lines;
    for (const Finding& finding : findings) {
        if (finding.group.empty()) {
            lines.push_back(formatFinding(file, finding));
            continue;
        }
        auto found = groups.find({finding.id, finding.group});
        auto& [count, lastLine] = found->second;
        if (count == 0) continue;  // shown with the first of its group
        Finding shown = finding;
        // Three entries give "(and 2 more entries ...", two give "(and 1 more entry ...", and a
        // single one keeps its text unchanged.
        if (count > 1)
            shown.text += " (and " + std::to_string(count - 1) + " more " + (count == 2 ? "entry" : "entries") +
                          " of the folder '" + finding.group + "' up to line " + std::to_string(lastLine) + ")";
        lines.push_back(formatFinding(file, shown));
        // Zero marks the group as printed, so its later members are skipped above.
        count = 0;
    }
    return lines;
}

std::string jsonString(const std::string& text) {
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 32 || byte == 127) {
            // Bytes above 127 are passed on: a finding's text is ASCII or UTF-8.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            json += escaped;
        } else {
            json += c;
        }
    }
    return json + "\"";
}

std::string findingJson(const std::string& file, const Finding& finding) {
    // Column 0 means that no single byte is to blame, so the key is left out instead of being
    // written as 0.
    const std::string column = finding.column > 0 ? ", \"column\": " + std::to_string(finding.column) : std::string();
    return "{\"file\": " + jsonString(file) + ", \"line\": " + std::to_string(finding.line) + column +
           ", \"severity\": " + (finding.severity == Severity::Error ? "\"error\"" : "\"warning\"") +
           ", \"id\": " + jsonString(finding.id) + ", \"message\": " + jsonString(finding.text) + "}";
}

}  // namespace setupcheck
