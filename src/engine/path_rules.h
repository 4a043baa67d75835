#pragma once
// The Windows path rules, for the 8-bit paths the manifest names and the
// procedures join and compare: separators ("\" and "/" alike), drive and share
// roots, components, the forms that mean a parent folder, device names,
// reserved characters, trailing dots and spaces, lengths. Every rule reads the
// path in the ANSI code page it is given (the process's by default), so the
// second byte of a double-byte character is never taken for "\", "/", "." or a
// letter. Paths are never normalised: they are used as written.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ansi_code_page.h"

namespace setup {

// The longest path Windows can name at all (in characters, long-path form).
constexpr std::size_t kLongestWindowsPath = 32767;
// The longest full path the 8-bit file functions take (MAX_PATH, with its NUL).
constexpr std::size_t kLongestShortPath = 259;
// The longest folder path the 8-bit folder functions take.
constexpr std::size_t kLongestInstallFolder = 248;

// Why a path or a name is refused; the rules name the first problem they meet.
enum class PathProblem {
    None,
    Empty,
    TooLong,             // longer than the rule allows
    ControlCharacter,    // a byte below 32: never part of a real file name
    FromRoot,            // a relative path that starts with "\" or "/" (a root, or "\\server")
    NoRoot,              // not below a drive ("C:\") or share ("\\server\share\") root
    RootOnly,            // a drive or share root with no folder below it
    Colon,               // a drive such as "C:" past the start, or an alternate data stream
    ParentFolder,        // a component of only dots and spaces (".", "..", ". .") that leads back up
    DeviceName,          // CON, NUL.txt, COM1, COM¹, LPT0, CONIN$ ... in any component
    ReservedCharacter,   // < > : " | ? * in a name
    TrailingDotOrSpace,  // Windows drops them, so the name on disk is another
    EmptyComponent,      // a doubled or trailing separator inside a relative path
};

bool isPathSeparator(char c);

// Where the next separator at or after `from` lies, or npos; a trail byte is
// never one.
std::size_t nextSeparator(std::string_view path, std::size_t from = 0,
                          const AnsiCodePage& codePage = ansiCodePage());
// Where the last separator lies, or npos.
std::size_t lastSeparator(std::string_view path, const AnsiCodePage& codePage = ansiCodePage());
// True when the path's last character is a separator.
bool endsWithSeparator(std::string_view path, const AnsiCodePage& codePage = ansiCodePage());

// The parts between separators, empty parts included ("a\\b\" gives "a", "",
// "b", "").
std::vector<std::string_view> pathComponents(std::string_view path, const AnsiCodePage& codePage = ansiCodePage());

// The length of the path's root with its separator: 3 for "C:\" or "C:/", up to
// and including the separator after the share for "\\server\share\"; 0 when it
// has none. A server of "." or "?" is the device namespace, no share.
std::size_t rootLength(std::string_view path, const AnsiCodePage& codePage = ansiCodePage());

// The levels of an absolute folder path from its root down, each as written
// up to it: the root with its separator, then every folder ("C:\", "C:\Apps",
// "C:\Apps\Demo" for "C:\Apps\Demo\"; a doubled separator gives no level of
// its own). Empty for a path without a root.
std::vector<std::string> folderLevels(const std::string& folder, const AnsiCodePage& codePage = ansiCodePage());

// The device a single component names ("nul" for "nul.txt", "COM1" for
// "COM1 .log"), or "" when it names none: CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM0-COM9, LPT0-LPT9 and COM or LPT followed by superscript 1, 2 or 3 in the
// code page's bytes, in any case, with any extension.
std::string_view deviceNameIn(std::string_view component, const AnsiCodePage& codePage = ansiCodePage());

// True for a component of only dots and spaces with at least `dots` dots:
// Windows drops trailing dots and spaces, so "...", ". ." mean "..".
bool isDotsOnly(std::string_view component, std::size_t dots = 1);

// Why Windows refuses or changes one file or folder name (no separator in it):
// Empty, ControlCharacter, ReservedCharacter, TrailingDotOrSpace, DeviceName.
PathProblem nameProblem(std::string_view name, const AnsiCodePage& codePage = ansiCodePage());

// An entry of the file list, joined to a folder: refused when it is Empty,
// TooLong (kLongestWindowsPath or more), FromRoot, holds a Colon or a
// ControlCharacter, climbs out (ParentFolder: two dots or more) or names a
// DeviceName in any component.
PathProblem entryProblem(std::string_view entry, const AnsiCodePage& codePage = ansiCodePage());

// An install folder: at most kLongestInstallFolder characters (TooLong), no
// ControlCharacter, below a drive or share root (NoRoot), no Colon past the
// drive, no component of dots only (ParentFolder), at least one folder below
// the root (RootOnly). The trailing separator is not required.
PathProblem installFolderProblem(std::string_view folder, const AnsiCodePage& codePage = ansiCodePage());

// The folder path with a trailing "\" ("C:\Demo" gives "C:\Demo\"; "C:\" and
// "C:/Demo/" stay).
std::string withTrailingBackslash(const std::string& folder, const AnsiCodePage& codePage = ansiCodePage());

// The path without one trailing separator, except a drive root such as "C:\",
// which keeps it (a bare "C:" would mean the drive's current folder instead).
std::string withoutTrailingBackslash(const std::string& path, const AnsiCodePage& codePage = ansiCodePage());

// The folder part of a file path, up to and including its last separator (""
// when there is none).
std::string folderPartOf(const std::string& filePath, const AnsiCodePage& codePage = ansiCodePage());

// The folder that holds a folder path (which may end with a separator), with
// its trailing separator: "C:\Program Files\Demo\" gives "C:\Program Files\",
// "C:/Apps/Demo/" gives "C:/Apps/". "" when the path has no parent (a drive or
// share root, or a name without any separator).
std::string parentFolderOf(const std::string& folderPath, const AnsiCodePage& codePage = ansiCodePage());

// Windows compares file names without regard to case, and "/" names what "\"
// does. Only single-byte ASCII letters are folded: the code page's own case
// pairs are not known here, so such names compare as different, which errs on
// the side of doing less.
bool samePathIgnoringCase(std::string_view a, std::string_view b, const AnsiCodePage& codePage = ansiCodePage());

// The path with the trailing dots and spaces of each component after the root
// dropped ("C:\Windows. \System32." gives "C:\Windows\System32"): Windows drops
// them from the last one, and a folder whose name seems to end in them is
// taken for the one without. Components of dots only stay (they mean a
// folder up or this one). Neither byte is ever the second of a double-byte
// character.
std::string withoutTrailingDotsAndSpaces(const std::string& path, const AnsiCodePage& codePage = ansiCodePage());

// True when `path` is `folder` or lies below it: the folder's components
// (empty ones left out) begin the path's, each compared as
// samePathIgnoringCase compares. Both are taken as written, so resolve them
// first where another spelling could name the same folder.
bool isFolderOrBelow(std::string_view path, std::string_view folder, const AnsiCodePage& codePage = ansiCodePage());

// True when both name the same folder, a trailing separator or not.
bool isSameFolder(std::string_view a, std::string_view b, const AnsiCodePage& codePage = ansiCodePage());

}  // namespace setup
