#pragma once
// The check of the manifest's five header lines (title, program name, install
// folder, file count, main program), each as Setup.exe reads it at load.
#include <cstdint>
#include <optional>
#include <string>

#include "finding_list.h"
#include "text_code_page_check.h"

namespace setupcheck {

class HeaderCheck {
public:
    HeaderCheck(FindingList& findings, TextCodePageCheck& text) : findings_(findings), text_(text) {}

    // Editors that save "Unicode" text put a byte-order mark first; Setup.exe
    // reads 8-bit text and takes the mark for part of the title.
    void checkTitle(const std::string& title);
    void checkProgramName(const std::string& name);
    // Line 3, and what it does to line 5 when it lacks its trailing separator.
    void checkInstallDir(const std::string& dir, const std::string& mainExe);
    // The count, or nullopt when line 4 is no integer.
    std::optional<std::int32_t> checkFileCount(const std::string& text);
    // Setup.exe refuses to load a main program that fails the entry rule.
    // True when Setup.exe refuses it.
    bool checkMainExe(const std::string& mainExe);
    // A manifest of fewer than five lines (`present` of them).
    void reportShortManifest(std::size_t present);

private:
    FindingList& findings_;
    TextCodePageCheck& text_;
};

}  // namespace setupcheck
