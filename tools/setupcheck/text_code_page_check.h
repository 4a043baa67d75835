#pragma once
// The manifest's text outside 7-bit ASCII, line by line: such bytes mean other
// characters under other ANSI code pages, and Setup.exe reads Setup.ini in the
// code page of the machine it runs on.
#include <cstddef>
#include <string>

#include "finding_list.h"

namespace setupcheck {

class TextCodePageCheck {
public:
    explicit TextCodePageCheck(FindingList& findings) : findings_(findings) {}

    // Warnings: UTF-8 text read in a code page other than 65001 (every
    // character comes out as two or three others; Setup.exe shows them as
    // such, and a file of such a name gets its own error when it is not
    // found), and a byte that is no character of the code page. Text that
    // reads right is remembered for finish().
    void check(std::size_t line, const std::string& what, const std::string& text);
    // One warning, on the first such line, that the text reads right only in
    // the code page it was read in.
    void finish();

private:
    FindingList& findings_;
    std::size_t firstLine_ = 0;
    std::size_t column_ = 0;
    std::string firstText_;
    std::size_t lines_ = 0;
};

}  // namespace setupcheck
