#pragma once
// How findings are printed: one line each in compiler form, with findings of
// one id about many entries of one folder folded into one line; or as JSON,
// one object per finding kept (report_output.h puts them together).
#include <string>
#include <vector>

#include "finding_list.h"

namespace setupcheck {

// The lines of text for the findings of one file, in their order: the first
// finding of each id and group stands for the others, with their count.
std::vector<std::string> findingLines(const std::string& file, const std::vector<Finding>& findings);

// One JSON object: {"file": ..., "line": ..., "column": ... (only where one
// applies), "severity": ..., "id": ..., "message": ...}.
std::string findingJson(const std::string& file, const Finding& finding);

// The text as a JSON string, quotes included.
std::string jsonString(const std::string& text);

}  // namespace setupcheck
