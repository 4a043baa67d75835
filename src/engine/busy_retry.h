#pragma once
// A virus scanner, the search indexer or a backup client often holds a new or
// old file for a fraction of a second; a copy or deletion then fails once
// with a sharing or lock violation where a short wait lets it through. Every
// file role waits the same way, through this one helper.
#include <functional>

#include "clock_role.h"
#include "file_result.h"

namespace setup {

constexpr unsigned kBusyRetryIntervalMs = 100;
constexpr unsigned kBusyRetryLimitMs = 2000;

// True for the failures that mean "held by another program for now".
bool isBusyFailure(const FileResult& result);

// Runs the attempt; while it fails because the file is busy, waits
// kBusyRetryIntervalMs and tries again, up to kBusyRetryLimitMs of waiting in
// all. Any other outcome is returned at once, a success without any wait.
FileResult retryWhileBusy(Clock& clock, const std::function<FileResult()>& attempt);

}  // namespace setup
