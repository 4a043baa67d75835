#pragma once
// Small path rules for the 8-bit Windows paths the procedures join and compare.
// Paths are never normalised: they are used as written, as the rest of the
// program uses them.
#include <string>

namespace setup {

// The folder path with a trailing "\" ("C:\Demo" gives "C:\Demo\", "C:\" stays).
std::string withTrailingBackslash(const std::string& folder);

// The path without one trailing "\", except a drive root such as "C:\", which
// keeps it (a bare "C:" would mean the drive's current folder instead).
std::string withoutTrailingBackslash(const std::string& path);

// The folder part of a file path, up to and including its last "\" ("" when
// there is none).
std::string folderPartOf(const std::string& filePath);

// The folder that holds a folder path (which may end with "\"), with its
// trailing "\": "C:\Program Files\Demo\" gives "C:\Program Files\". "" when the
// path has no parent (a drive root, or a name without any "\").
std::string parentFolderOf(const std::string& folderPath);

// Windows compares file names without regard to case. Only ASCII letters are
// folded: the ANSI code page's own case pairs are not known here, so such
// names compare as different, which errs on the side of doing less.
bool samePathIgnoringCase(const std::string& a, const std::string& b);

}  // namespace setup
