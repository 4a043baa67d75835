/*
 * Repeats a file operation for as long as its failure is a sharing or lock violation.
 */
#include "busy_retry.h"

namespace setup {

bool isBusyFailure(const FileResult& result) {
    return !result && (result.errorCode() == kSharingViolation || result.errorCode() == kLockViolation);
}

FileResult retryWhileBusy(Clock& clock, const std::function<FileResult()>& attempt) {
    FileResult result = attempt();
    // Only the sleeps count: 2000 / 100 gives at most 20 waits, so 21 attempts.
    for (unsigned waited = 0; isBusyFailure(result) && waited < kBusyRetryLimitMs; waited += kBusyRetryIntervalMs) {
        clock.sleep(kBusyRetryIntervalMs);
        result = attempt();
    }
    return result;
}

}  // namespace setup
