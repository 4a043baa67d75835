// The fake's list of installed programs, its version resources and its shell
// links read back.
#include <algorithm>
#include <cctype>

#include "fake_platform.h"

namespace setup {
namespace {

std::string lowerCase(std::string text) {
    // std::tolower is only defined for values an unsigned char can hold, so a letter of 0x80 or
    // above, negative as a plain char, has to be converted first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// saveLink in fake_platform.cpp spells out these same two marks as literals when it writes a link
// file, so a change here has to be made there too, or linkTarget stops recognising saved links.
const std::string kLinkMark = "[shell link] ";
const std::string kLinkFolderMark = " | ";

}  // namespace

void FakePlatform::addInstalledAppEntry(const std::string& key, const std::vector<EntryValue>& values) {
    Entry& entry = installedApps_[lowerCase(key)];
    // The new values replace the whole entry rather than merging with it, and of two names that
    // differ only in case the later one stays.
    entry.clear();
    for (const EntryValue& value : values) entry[lowerCase(value.name)] = value;
}

std::optional<FakePlatform::Entry> FakePlatform::installedAppEntry(const std::string& key) const {
    const auto it = installedApps_.find(lowerCase(key));
    if (it == installedApps_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> FakePlatform::installedAppKeys() const {
    std::vector<std::string> keys;
    for (const auto& entry : installedApps_) keys.push_back(entry.first);
    return keys;
}

void FakePlatform::setProgramVersion(const std::string& path, ProgramVersion version) {
    programVersions_[keyOf(path)] = std::move(version);
}

void FakePlatform::addShellLinkFile(const std::string& path, const std::string& target,
                                    const std::string& workingFolder) {
    addFile(path, kLinkMark + target + kLinkFolderMark + workingFolder);
}

// Three results are told apart: a failure, with text left unset; success with text unset, when the
// key does not exist; and success with an empty string, when the key exists but the value is
// missing or does not hold a string.
FileResult FakePlatform::entryText(const std::string& key, const std::string& valueName,
                                  std::optional<std::string>& text) {
    text.reset();
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (failingEntryChanges_ != kNoErrorCode) return FileResult::failed(failingEntryChanges_);
    const auto entry = installedApps_.find(lowerCase(key));
    if (entry == installedApps_.end()) return FileResult::done();
    const auto value = entry->second.find(lowerCase(valueName));
    const std::string* found = value == entry->second.end() ? nullptr : std::get_if<std::string>(&value->second.data);
    text = found ? *found : std::string();
    return FileResult::done();
}

FileResult FakePlatform::writeEntry(const std::string& key, const std::vector<EntryValue>& values) {
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (failingEntryChanges_ != kNoErrorCode) return FileResult::failed(failingEntryChanges_);
    addInstalledAppEntry(key, values);
    return FileResult::done();
}

FileResult FakePlatform::removeEntry(const std::string& key) {
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (failingEntryChanges_ != kNoErrorCode) return FileResult::failed(failingEntryChanges_);
    // Removing a key that is not there also succeeds.
    installedApps_.erase(lowerCase(key));
    return FileResult::done();
}

ProgramVersion FakePlatform::programVersion(const std::string& programFile) {
    if (injectFault() || !hasFile(programFile)) return {};
    const auto it = programVersions_.find(keyOf(programFile));
    return it == programVersions_.end() ? ProgramVersion() : it->second;
}

// Reads back what addShellLinkFile or saveLink stored: "[shell link] C:\App\Demo.exe | C:\App"
// gives "C:\App\Demo.exe". A file that does not start with the mark is no link and gives nothing.
// The target ends at the first " | ".
std::optional<std::string> FakePlatform::linkTarget(const std::string& linkPath) {
    if (injectFault()) return std::nullopt;
    const std::optional<std::string> content = fileContent(linkPath);
    if (!content || content->rfind(kLinkMark, 0) != 0) return std::nullopt;
    const std::string rest = content->substr(kLinkMark.size());
    return rest.substr(0, rest.find(kLinkFolderMark));
}

}  // namespace setup
