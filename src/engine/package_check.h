#pragma once
// What Start makes sure of before install writes anything: that the package
// is whole (when Setup.ini is sealed, see package_seal.h) and that the install
// folder's drive has room for it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "file_roles.h"
#include "package_seal.h"
#include "setup_settings.h"
#include "text_file_roles.h"

namespace setup {

// The last line of every message about a package that is not whole.
extern const char* const kDamagedPackageAdvice;

// The message that stops the install, or nothing when it may go on:
//   "The package is damaged or incomplete: \"NAME\" <what>.\n<advice>" when
//   the manifest is sealed and an entry has no line of its own in the
//   section, in the list's order, or its file is missing or of another size,
//   or the section names more files than the list;
//   "There is not enough free space on drive X: ... needs A MB, B MB are
//   free." when the entries that exist, the setup program and the manifest
//   together need more than the drive has.
// `programFile` is the running setup program (copied too); `manifest` the
// Setup.ini loaded.
std::optional<std::string> packageProblem(const SetupSettings& settings, FileSystem& files,
                                          TextFileReader& textFiles, const std::string& manifest,
                                          const std::string& programFile);

// The walk of a sealed manifest's list and section in step: the same message
// as packageProblem's for the first entry that is not sealed in its place, is
// missing or has another size, or for a sealed line the list lacks; nothing
// for a whole package (or one without the section). `sizeOf` gives an
// accepted entry's size, nothing when it is missing; `eachSealed` (if given)
// sees every entry whose size matched, with its sealed line.
std::optional<std::string> sealProblem(
    TextFileReader& textFiles, const std::string& manifest,
    const std::function<std::optional<std::uint64_t>(const std::string& entry)>& sizeOf,
    const std::function<void(const SealedFile&)>& eachSealed = nullptr);

// "The package is damaged or incomplete: "NAME" WHAT.\n<advice>"
std::string damagedPackageMessage(const std::string& name, const std::string& what);

// Bytes as megabytes (of 1,048,576 bytes) with one decimal: what is needed
// rounded up ("0.1" for 1 byte), what is free rounded down, so that a
// shortfall never reads as enough.
std::string megabytesText(std::uint64_t bytes, bool roundUp);

// The copy's hash differs from the sealed one: the failure's words.
extern const char* const kChangedFileReason;

}  // namespace setup
