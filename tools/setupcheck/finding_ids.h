#pragma once
// The stable names of setupcheck's findings: shown after each finding in the
// text output and as "id" in the JSON output, so that build scripts can pick
// findings out without matching their words. A name never changes meaning.
#include <string_view>
#include <vector>

namespace setupcheck::ids {

// The manifest as a file.
inline constexpr const char* kNoManifest = "no-manifest";
inline constexpr const char* kManifestNotAFile = "manifest-not-a-file";
inline constexpr const char* kManifestNameCase = "manifest-name-case";
inline constexpr const char* kManifestUnreadable = "manifest-unreadable";
inline constexpr const char* kLineUnreadable = "line-unreadable";
inline constexpr const char* kLineTooLong = "line-too-long";
inline constexpr const char* kUtf16Text = "utf16-text";
inline constexpr const char* kUtf8ByteOrderMark = "utf8-byte-order-mark";
inline constexpr const char* kUtf8Text = "utf8-text";
inline constexpr const char* kCarriageReturnLineEnds = "cr-only-line-ends";
inline constexpr const char* kShortManifest = "short-manifest";
inline constexpr const char* kNotInCodePage = "not-in-code-page";
inline constexpr const char* kNonAscii = "non-ascii";
// The header lines.
inline constexpr const char* kTitleBlank = "title-blank";
inline constexpr const char* kProgramNameRefused = "program-name-refused";
inline constexpr const char* kInstallDirBlank = "install-dir-blank";
inline constexpr const char* kInstallDirRefused = "install-dir-refused";
inline constexpr const char* kInstallDirNoBackslash = "install-dir-no-backslash";
inline constexpr const char* kInstallDirFolderName = "install-dir-folder-name";
inline constexpr const char* kInstallDirSlash = "install-dir-slash";
inline constexpr const char* kSystemFolder = "system-folder";
inline constexpr const char* kInstallDirOnShare = "install-dir-on-share";
inline constexpr const char* kOutsideProgramFiles = "outside-program-files";
inline constexpr const char* kInstallDirShortName = "install-dir-short-name";
inline constexpr const char* kInstallDirUsersMayAdd = "install-dir-users-may-add";
inline constexpr const char* kFileCountNotInteger = "file-count-not-integer";
inline constexpr const char* kProgressBar = "progress-bar";
inline constexpr const char* kMainExeRefused = "main-exe-refused";
inline constexpr const char* kMainExeBlank = "main-exe-blank";
// The file list.
inline constexpr const char* kLongList = "long-list";
inline constexpr const char* kVeryLongList = "very-long-list";
inline constexpr const char* kIgnoredLines = "ignored-lines";
inline constexpr const char* kEntryRefused = "entry-refused";
inline constexpr const char* kEntryInSubFolder = "entry-in-sub-folder";
inline constexpr const char* kEntryEmptyPart = "entry-empty-part";
inline constexpr const char* kEntryName = "entry-name";
inline constexpr const char* kEntryResolvedName = "entry-resolved-name";
inline constexpr const char* kEntrySetupOwnName = "entry-setup-own-name";
inline constexpr const char* kEntryPathTooLong = "entry-path-too-long";
inline constexpr const char* kSourcePathLong = "source-path-long";
inline constexpr const char* kSourceMissing = "source-missing";
inline constexpr const char* kSourceIsFolder = "source-is-folder";
inline constexpr const char* kSourceNotRegular = "source-not-regular";
inline constexpr const char* kSourceNameCase = "source-name-case";
inline constexpr const char* kEntryRepeated = "entry-repeated";
// The seal: each listed file with its size and SHA-256.
inline constexpr const char* kSealMismatch = "seal-mismatch";
inline constexpr const char* kSealChangedFile = "seal-changed-file";
inline constexpr const char* kManifestUnsigned = "manifest-unsigned";
inline constexpr const char* kManifestOtherSigner = "manifest-other-signer";
// Setup.exe beside the manifest.
inline constexpr const char* kProgramNameCase = "setup-exe-name-case";
inline constexpr const char* kProgramNotAFile = "setup-exe-not-a-file";
inline constexpr const char* kProgramUnreadable = "setup-exe-unreadable";
inline constexpr const char* kProgramNotWindows = "setup-exe-not-windows";
inline constexpr const char* kProgramNot32Bit = "setup-exe-not-32-bit";
inline constexpr const char* kProgramNoRunFromSwap = "setup-exe-no-run-from-swap";
inline constexpr const char* kProgramUnsigned = "setup-exe-unsigned";
inline constexpr const char* kProgramBadSignature = "setup-exe-bad-signature";

// A finding's id with one sentence on what it means (SARIF's rules).
struct Rule {
    const char* id;
    const char* text;
};

// Every id above, once, with its sentence, in the order above.
const std::vector<Rule>& allRules();
// Every name above, once.
std::vector<std::string_view> allFindingIds();

}  // namespace setupcheck::ids
