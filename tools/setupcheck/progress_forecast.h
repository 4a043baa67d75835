#pragma once
// What Setup.exe's progress bar will do for a FileCount and the real number of
// entries: it moves by the integer part of 100 / FileCount per copied entry,
// is clamped to 0..100, and is set to 100 once the list is done.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace setupcheck {

struct ProgressForecast {
    int step = 0;                // per entry; 0 for a FileCount of 0
    std::size_t fullAfter = 0;   // the entry that fills the bar; 0 when none does
    int positionBeforeEnd = 0;   // after the last entry, before the final jump to 100
};

ProgressForecast forecastProgress(std::int32_t fileCount, std::size_t entries);

// A sentence on what the bar will do, or nullopt when FileCount matches the
// list and is positive.
std::optional<std::string> progressProblem(std::int32_t fileCount, std::size_t entries);

}  // namespace setupcheck
