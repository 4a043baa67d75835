/*
 * Puts the engine's verdict on a file name into words, and adds two byte-wise helpers for ASCII
 * text that do not depend on the locale.
 */
#include "windows_names.h"

#include <algorithm>

#include "finding_texts.h"
#include "path_rules.h"

namespace setupcheck {

std::optional<std::string> nameProblem(const std::string& name) {
    const setup::PathProblem problem = setup::nameProblem(name);
    if (problem == setup::PathProblem::None) return std::nullopt;
    return nameProblemText(problem, name);
}

std::string asciiLowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::size_t firstNonAsciiByte(const std::string& text) {
    // Where char is signed, byte E9 is negative and would never exceed 127 without the cast.
    const auto it = std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    return it == text.end() ? std::string::npos : static_cast<std::size_t>(it - text.begin());
}

}  // namespace setupcheck
