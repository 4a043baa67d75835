/*
 * Writes the findings of several files as text for other programs: a JSON object with a summary,
 * or a SARIF log. Both functions walk the files in the order given and join strings by hand, so a
 * comma depends on whether an element came before. Both take their totals from totalsOf, which
 * adds up the counters in the reports and so covers findings that were not kept. The reports are
 * reached through plain pointers, which must be non-null and stay valid during the call.
 */
#include "report_output.h"

#include <cstdio>

#include "finding_ids.h"
#include "finding_output.h"

namespace setupcheck {

namespace {

struct Totals {
    std::size_t errors = 0, warnings = 0, allowed = 0, notShown = 0;
};

// Sums the stored counters instead of counting `findings`, because that list may be cut short
// while the counters still cover everything.
Totals totalsOf(const std::vector<FileFindings>& files) {
    Totals totals;
    for (const FileFindings& file : files) {
        totals.errors += file.report->errors;
        totals.warnings += file.report->warnings;
        totals.allowed += file.report->allowed;
        totals.notShown += file.report->notKept;
    }
    return totals;
}

const char* levelOf(const Finding& finding) { return finding.severity == Severity::Error ? "error" : "warning"; }

std::size_t ruleIndexOf(const char* id) {
    const std::vector<ids::Rule>& rules = ids::allRules();
    // The position must agree with the order in which sarifReport writes its rules; both walk
    // ids::allRules(). Building a std::string makes this a comparison of text, not of pointers.
    for (std::size_t index = 0; index < rules.size(); ++index)
        if (std::string(rules[index].id) == id) return index;
    return 0;
}

std::string count(const char* name, std::size_t value) { return "\"" + std::string(name) + "\": " + std::to_string(value); }

}  // namespace

std::string jsonReport(const std::vector<FileFindings>& files, int exitStatus) {
    std::string json = "{\n  \"findings\": [";
    bool first = true;
    for (const FileFindings& file : files)
        for (const Finding& finding : file.report->findings) {
            json += std::string(first ? "\n    " : ",\n    ") + findingJson(file.file, finding);
            first = false;
        }
    // With no findings the array closes on the same line, as "[]".
    json += first ? "],\n" : "\n  ],\n";
    const Totals totals = totalsOf(files);
    // Errors outrank warnings. Allowed findings have no effect on the verdict, so a package with
    // nothing but those is "clean".
    const char* verdict = totals.errors > 0 ? "errors" : totals.warnings > 0 ? "warnings" : "clean";
    json += "  \"summary\": {" + count("errors", totals.errors) + ", " + count("warnings", totals.warnings) + ", " +
            count("allowed", totals.allowed) + ", \"verdict\": \"" + verdict + "\", " +
            count("exitStatus", static_cast<std::size_t>(exitStatus)) +
            ", \"truncated\": " + (totals.notShown > 0 ? "true" : "false") + ", " + count("notShown", totals.notShown) +
            "}\n}\n";
    return json;
}

std::string fileUri(const std::string& file) {
    std::string path = file;
    for (char& c : path)
        if (c == '\\') c = '/';
    std::string prefix;
    if (path.size() >= 2 && path[1] == ':' && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')))
        prefix = "file:///";
    else if (!path.empty() && path[0] == '/')
        prefix = "file://";
    std::string uri = prefix;
    for (const char c : path) {
        // Where char is signed, a byte such as 0xE9 is negative and would print as FFFFFFE9; as
        // unsigned char it gives "%E9".
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           std::string_view("-._~/:").find(c) != std::string_view::npos;
        if (plain) {
            uri += c;
        } else {
            // Room for "%", two hex digits and the closing NUL.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            uri += escaped;
        }
    }
    return uri;
}

std::string sarifReport(const std::vector<FileFindings>& files, const std::string& version) {
    std::string rules;
    for (const ids::Rule& rule : ids::allRules())
        rules += std::string(rules.empty() ? "\n" : ",\n") + "            {\"id\": " + jsonString(rule.id) +
                 ", \"shortDescription\": {\"text\": " + jsonString(rule.text) + "}}";
    std::string results;
    for (const FileFindings& file : files)
        for (const Finding& finding : file.report->findings) {
            std::string region;
            if (finding.line > 0) {
                region = ", \"region\": {\"startLine\": " + std::to_string(finding.line);
                if (finding.column > 0) region += ", \"startColumn\": " + std::to_string(finding.column);
                region += "}";
            }
            // ruleIndex points into the "rules" array built above, so that array must not be
            // sorted or filtered on its own.
            results += std::string(results.empty() ? "\n" : ",\n") + "        {\"ruleId\": " + jsonString(finding.id) +
                       ", \"ruleIndex\": " + std::to_string(ruleIndexOf(finding.id)) + ", \"level\": \"" +
                       levelOf(finding) + "\", \"message\": {\"text\": " + jsonString(finding.text) +
                       "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": {\"uri\": " +
                       jsonString(fileUri(file.file)) + "}" + region + "}}]}";
        }
    const Totals totals = totalsOf(files);
    return "{\n"
           "  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n"
           "  \"version\": \"2.1.0\",\n"
           "  \"runs\": [\n"
           "    {\n"
           "      \"tool\": {\n"
           "        \"driver\": {\n"
           "          \"name\": \"setupcheck\",\n"
           "          \"version\": " + jsonString(version) + ",\n"
           "          \"rules\": [" + rules + "\n          ]\n"
           "        }\n"
           "      },\n"
           "      \"results\": [" + results + (results.empty() ? "],\n" : "\n      ],\n") +
           "      \"properties\": {\"findingsNotShown\": " + std::to_string(totals.notShown) + "}\n"
           "    }\n"
           "  ]\n"
           "}\n";
}

}  // namespace setupcheck
