#pragma once
// The check of the manifest's five header lines (title, program name, install
// folder, file count, main program), each as Setup.exe reads it at load.
#include <cstdint>
#include <optional>
#include <string>

#include "finding_list.h"

namespace setupcheck {

class HeaderCheck {
public:
    explicit HeaderCheck(FindingList& findings) : findings_(findings) {}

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
};

// Text outside 7-bit ASCII: an error when it is UTF-8 (Windows reads it in
// the ANSI code page and sees other characters), a warning for a byte that is
// no character of the code page.
void checkAscii(FindingList& findings, std::size_t line, const std::string& what, const std::string& text);

}  // namespace setupcheck
