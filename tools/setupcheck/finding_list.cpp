/*
 * Counts each finding that comes in and keeps a bounded, line-sorted selection of them.
 */
#include "finding_list.h"

#include <algorithm>

namespace setupcheck {

void FindingList::add(Finding finding) {
    const bool error = finding.severity == Severity::Error;
    if (!error && filter_.allowed.count(finding.id)) {
        ++allowed_;
        return;
    }
    ++(error ? errors_ : warnings_);
    if (filter_.errorsOnly && !error) return;
    const std::size_t at = static_cast<std::size_t>(
        std::upper_bound(kept_.begin(), kept_.end(), finding.line,
                         [](std::size_t line, const Finding& kept) { return line < kept.line; }) -
        kept_.begin());
    if (kept_.size() == kKeptFindings) {
        if (at == kept_.size()) return;  // later than every kept one
        // Dropping the last one leaves the index valid, as it was below the old size.
        kept_.pop_back();
    }
    kept_.insert(kept_.begin() + static_cast<std::ptrdiff_t>(at), std::move(finding));
}

}  // namespace setupcheck
