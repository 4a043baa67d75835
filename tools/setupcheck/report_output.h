#pragma once
// The findings of a whole check (the manifest's and the Setup.exe beside
// it) for build scripts and code-scanning services: JSON with a summary, and
// SARIF 2.1.0.
#include <string>
#include <vector>

#include "manifest_check.h"

namespace setupcheck {

// One file's findings, under the name the user reached it by.
struct FileFindings {
    std::string file;
    const CheckReport* report;
};

// {"findings": [{"file", "line", "column" (where one applies), "severity",
// "id", "message"}...], "summary": {"errors", "warnings", "allowed",
// "verdict": "clean" | "warnings" | "errors", "exitStatus", "truncated",
// "notShown"}}.
std::string jsonReport(const std::vector<FileFindings>& files, int exitStatus);

// A SARIF 2.1.0 log of one run: the tool with every rule by id and its
// text, and a result for each finding kept, with its file and place.
std::string sarifReport(const std::vector<FileFindings>& files, const std::string& version);

// The file as a URI reference: "/" between parts, "file:///C:/..." for a
// Windows path with a drive, "file:///..." for an absolute Linux path, and
// bytes other than letters, digits and "-._~/:" percent-encoded.
std::string fileUri(const std::string& file);

}  // namespace setupcheck
