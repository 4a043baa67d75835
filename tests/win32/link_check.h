#pragma once
// Shortcut files the tests wrote, handed to an independent reader of the
// shell-link format (lnkinfo, on the Linux side) after the test program ends.
// The runner names the list file in SETUP_LINK_CHECKS; the files are copied
// next to it, since the tests clean up after themselves.
#include <string>

namespace setup_test {

// Records that the link file, as it is now, must hold this local path and
// working folder.
void expectLinkContents(const std::string& linkPath, const std::string& target, const std::string& workingFolder);

// What the shell's own link object reads back from the file.
struct LinkContents {
    std::string target;
    std::string workingFolder;
};
LinkContents readLink(const std::string& linkPath);

}  // namespace setup_test
