/*
 * Plays through the progress bar's moves for a FileCount and a list length, and words the result.
 * progressProblem returns nothing on a match; otherwise it calls forecastProgress and picks its
 * sentence from the step, the entry that fills the bar and the last position.
 */
#include "progress_forecast.h"

#include <algorithm>

#include "progress_step.h"

namespace setupcheck {

namespace {

std::string entriesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

}  // namespace

ProgressForecast forecastProgress(std::int32_t fileCount, std::size_t entries) {
    ProgressForecast forecast;
    forecast.step = setup::progressStep(fileCount);
    int position = 0;
    // Entries count from 1, so a fullAfter of 0 can mean "never". FileCount 7 gives a step of 14,
    // and three entries end at 42.
    for (std::size_t entry = 1; entry <= entries; ++entry) {
        position = std::clamp(position + forecast.step, 0, 100);
        if (position == 100 && forecast.fullAfter == 0) forecast.fullAfter = entry;
        // Once the bar is full, or stuck at 0 by a step of 0 or less, it stays.
        if (position == 100 || (position == 0 && forecast.step <= 0)) break;
    }
    forecast.positionBeforeEnd = position;
    return forecast;
}

std::optional<std::string> progressProblem(std::int32_t fileCount, std::size_t entries) {
    // The sign test must precede the cast: -2 would turn into a huge unsigned number.
    if (fileCount > 0 && static_cast<std::size_t>(fileCount) == entries) return std::nullopt;

    const ProgressForecast forecast = forecastProgress(fileCount, entries);
    const std::string count = "FileCount is " + std::to_string(fileCount) + " but the file list has " +
                              entriesText(entries) + ": ";
    // A FileCount above 100 lands here too: 100 / 150 has the integer part 0.
    if (forecast.step <= 0)
        return count + "the progress bar stays empty while copying and jumps to 100% at the end";
    if (forecast.fullAfter != 0 && forecast.fullAfter < entries)
        return count + "the progress bar is full after entry " + std::to_string(forecast.fullAfter) +
               " and stays full for the other " + std::to_string(entries - forecast.fullAfter);
    if (forecast.fullAfter != 0) return count + "the progress bar overshoots on the last entry and is cut to 100%";
    return count + "the progress bar stops at " + std::to_string(forecast.positionBeforeEnd) +
           "% and then jumps to 100% at the end";
}

}  // namespace setupcheck
