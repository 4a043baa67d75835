/*
 * Models Windows files, folders, registry values, shell links and program starts in memory, so
 * that setup code can run against it and tests can look at the outcome. Paths pass through keyOf,
 * whose lower-case canonical key indexes the maps and sets of state. Operations typically record
 * their call, let a fault be injected, check their conditions in a fixed order and change state
 * only at the end. Hard links are file entries that share one Data. Copying happens in two steps:
 * copyToNewFile hands out a partial copy, which either moves over its target or removes itself.
 */
#include "fake_platform.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <functional>

#include "busy_retry.h"
#include "openssl_sha256.h"
#include "path_rules.h"
#include "setup_error.h"

namespace setup {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasDrive(const std::string& path) {
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// The root of an absolute path: "C:" or "\\server\share".
std::string rootOf(const std::string& path) {
    // "\\server\share\a" gives "\\server\share". When nothing follows the share, the second find
    // returns npos and substr keeps the whole path.
    if (path.rfind("\\\\", 0) == 0) {
        std::size_t server = path.find('\\', 2);
        if (server == std::string::npos) return path;
        std::size_t share = path.find('\\', server + 1);
        return path.substr(0, share);
    }
    return path.substr(0, 2);
}

// Splits "C:\a\b" into its components after the root, dropping "." and empty
// ones, resolving "..", and dropping trailing dots and spaces as Windows does.
std::string canonical(const std::string& absolutePath) {
    // "c:\a\.\b..\..\d " becomes "C:\a\d": "a" is added, "." is skipped, "b.." is trimmed to "b"
    // and added, ".." takes "b" away again, and "d " loses its space. Only a drive letter is
    // upper-cased here; keyOf lowers the rest.
    const std::string root = rootOf(absolutePath);
    // Built in place: a path may have thousands of components.
    std::string result = root.size() == 2 ? std::string(1, static_cast<char>(std::toupper(root[0]))) + ":" : root;
    const std::size_t rootLength = result.size();
    std::size_t start = root.size();
    while (start <= absolutePath.size()) {
        std::size_t end = absolutePath.find('\\', start);
        if (end == std::string::npos) end = absolutePath.size();
        std::size_t partEnd = end;
        const std::string_view part(absolutePath.data() + start, end - start);
        if (part == "..") {
            // At the root there is nothing left to take away, so "C:\.." stays "C:" and the root
            // itself is never cut into.
            if (result.size() > rootLength) result.resize(result.rfind('\\'));
        } else if (part != ".") {
            while (partEnd > start && (absolutePath[partEnd - 1] == '.' || absolutePath[partEnd - 1] == ' '))
                --partEnd;
            // Empty parts, and parts made only of dots and spaces such as "...", have nothing left
            // after trimming and add no component.
            if (partEnd > start) {
                result += '\\';
                result.append(absolutePath, start, partEnd - start);
            }
        }
        start = end + 1;
    }
    return result;
}

// A drive root is shown as "C:\\"; every other path without a trailing "\\".
std::string display(const std::string& canonicalPath) {
    return canonicalPath.size() == 2 && canonicalPath[1] == ':' ? canonicalPath + "\\" : canonicalPath;
}

// Reads a shared copy of a file; delivers nothing past the start of line
// `failLine` (1-based) and raises there instead.
class FakeByteSource : public ByteSource {
public:
    FakeByteSource(std::shared_ptr<const std::string> content, int failLine, int failCode,
                   std::function<bool()> injectFault)
        : content_(std::move(content)), failCode_(failCode), injectFault_(std::move(injectFault)) {
        limit_ = content_->size();
        if (failLine > 0) {
            std::size_t pos = 0;
            // Moves pos to the start of line failLine. With "a\nb\nc" and failLine 3 it goes 0, 2,
            // 4, so "a\nb\n" is delivered before the error. If the text has fewer lines, the limit
            // is its whole size and the error comes where the end would have been reported.
            for (int line = 1; line < failLine && pos != std::string::npos; ++line) {
                pos = content_->find('\n', pos);
                if (pos != std::string::npos) ++pos;
            }
            limit_ = pos == std::string::npos ? content_->size() : pos;
            fails_ = true;
        }
    }

    std::size_t read(char* buffer, std::size_t size) override {
        if (injectFault_()) throw ioError(23);
        // The planned error is raised only after everything before the limit has been delivered,
        // possibly over several reads; without one, 0 tells the caller that the content has ended.
        if (pos_ >= limit_) {
            if (fails_) throw ioError(failCode_);
            return 0;
        }
        const std::size_t n = std::min(size, limit_ - pos_);
        std::copy_n(content_->data() + pos_, n, buffer);
        pos_ += n;
        return n;
    }

private:
    // Writes to a file put a new string in its Data instead of editing the old one, so a reader
    // keeps the content it was opened with even if the file is rewritten or deleted meanwhile.
    std::shared_ptr<const std::string> content_;
    std::size_t pos_ = 0;
    std::size_t limit_ = 0;
    bool fails_ = false;
    int failCode_;
    std::function<bool()> injectFault_;
};

}  // namespace

// Holds only the link's values and its object number; saving goes back to the platform, which
// records the number with each save, so tests can tell two saves of one object from saves of two.
// The platform must outlive it.
class FakeShellLink : public ShellLink {
public:
    FakeShellLink(FakePlatform& platform, int object, std::string target, std::string workingFolder)
        : platform_(platform), object_(object), target_(std::move(target)), workingFolder_(std::move(workingFolder)) {}

    bool save(const std::string& linkPath) override {
        return platform_.saveLink(object_, target_, workingFolder_, linkPath);
    }

private:
    FakePlatform& platform_;
    int object_;
    std::string target_;
    std::string workingFolder_;
};

// The key of a drive root has no trailing backslash while the path shown has one, as display makes
// it.
FakePlatform::FakePlatform() { folders_["c:"] = "C:\\"; }

// With "C:\Work" as the current folder, "a" gives "C:\Work\a", "\a" gives "C:\a", "C:a" gives
// "C:\Work\a" and "D:a" gives "D:\a". Doubled backslashes may remain, for canonical to drop. An
// empty path comes out as the current folder, which is why operations test for an empty path
// themselves.
std::string FakePlatform::absolute(const std::string& path) const {
    std::string p = path;
    std::replace(p.begin(), p.end(), '/', '\\');
    if (p.rfind("\\\\", 0) == 0) return p;
    if (hasDrive(p)) {
        if (p.size() == 2 || p[2] == '\\') return p;
        // "C:name" is relative to the current directory when it is on that drive.
        if (lower(rootOf(currentDir_)) == lower(p.substr(0, 2))) return currentDir_ + "\\" + p.substr(2);
        return p.substr(0, 2) + "\\" + p.substr(2);
    }
    if (!p.empty() && p[0] == '\\') return rootOf(currentDir_) + p;
    return currentDir_ + "\\" + p;
}

// Each lookup has to use this key, or one file would be found under one spelling and missed under
// another: "c:/Demo/../X." and "C:\x" both give "c:\x".
std::string FakePlatform::keyOf(const std::string& path) const { return lower(canonical(absolute(path))); }

// A root is its own parent, so a check that the parent exists also works for an entry directly at
// the root.
std::string FakePlatform::parentKey(const std::string& key) const {
    if (isRootKey(key)) return key;
    return key.substr(0, key.rfind('\\'));
}

bool FakePlatform::isRootKey(const std::string& key) const { return key == lower(rootOf(key)); }

bool FakePlatform::hasChildren(const std::string& key) const {
    // The keys are sorted, so whatever lies below the folder starts at the first key not less than
    // the prefix, and looking at that one entry is enough. The trailing backslash keeps "c:\ab"
    // from counting as a child of "c:\a".
    const std::string prefix = key + "\\";
    auto under = [&](const auto& entries) {
        auto it = entries.lower_bound(prefix);
        return it != entries.end() && it->first.rfind(prefix, 0) == 0;
    };
    return under(files_) || under(folders_);
}

bool FakePlatform::insideCurrentDirectoryChain(const std::string& key) const {
    // Windows will not remove a folder that is some process's current directory.
    const std::string current = keyOf(currentDir_);
    return current == key || current.rfind(key + "\\", 0) == 0;
}

void FakePlatform::addFolder(const std::string& path) {
    const std::string canon = canonical(absolute(path));
    const std::string key = lower(canon);
    // A folder that exists keeps the spelling it was first given.
    if (folders_.count(key)) return;
    // Parents are made first, so no folder is ever added here without the levels above it. The
    // recursion ends at the root, which has no parent to cut off.
    if (!isRootKey(key)) addFolder(canon.substr(0, canon.rfind('\\')));
    folders_[key] = display(canon);
}

void FakePlatform::addFile(const std::string& path, const std::string& content) {
    const std::string canon = canonical(absolute(path));
    addFolder(canon.substr(0, canon.rfind('\\')));
    File& file = files_[lower(canon)];
    // Only a new entry takes the spelling given; rewriting "Demo.dll" as "DEMO.DLL" keeps the
    // first name, as Windows does.
    if (file.path.empty()) file.path = canon;
    // Written into an existing file's data, as Windows writes it: every
    // hard link to it sees the new content.
    if (!file.data) file.data = std::make_shared<Data>();
    // The pointer is replaced and the old string left alone, because open readers and partial
    // copies may still share it.
    file.data->content = std::make_shared<const std::string>(content);
}

void FakePlatform::addHardLink(const std::string& path, const std::string& existing) {
    // The existing file must be there: at() throws std::out_of_range otherwise.
    const File& original = files_.at(keyOf(existing));
    const std::string canon = canonical(absolute(path));
    addFolder(canon.substr(0, canon.rfind('\\')));
    // Both names now point to one Data, so content and read-only attribute are common to them. An
    // entry already at this path is replaced, and its old data lives on only through other names.
    files_[lower(canon)] = File{canon, original.data};
}

void FakePlatform::removeEverythingUnder(const std::string& path) {
    const std::string key = keyOf(path);
    auto erase = [&](auto& entries) {
        for (auto it = entries.begin(); it != entries.end();)
            it = (it->first == key || it->first.rfind(key + "\\", 0) == 0) ? entries.erase(it) : std::next(it);
    };
    erase(files_);
    // For a root only the files go; its folders stay, since the drive itself must continue to
    // exist.
    if (!isRootKey(key)) erase(folders_);
}

void FakePlatform::addFolderLink(const std::string& path) {
    // The link has no destination of its own: it is an ordinary folder marked as a reparse point,
    // and the operations that care about links look for the mark.
    addFolder(path);
    reparsePoints_.insert(keyOf(path));
}

void FakePlatform::addFileLink(const std::string& path, const std::string& existing) {
    // A file link shares the other file's data like a hard link; the mark is what sets it apart.
    addHardLink(path, existing);
    reparsePoints_.insert(keyOf(path));
}

void FakePlatform::setRegistryValue(const std::string& key, const std::string& subKey, const std::string& name,
                                    const std::string& value, RegistryType type) {
    // readRegistryString joins the three parts in the same way, so both have to change together.
    registry_[lower(key + "\\" + subKey + "\\" + name)] = {value, type};
}

void FakePlatform::setReadOnly(const std::string& path, bool readOnly) {
    auto it = files_.find(keyOf(path));
    // The attribute belongs to the data, so every hard link to the file becomes read-only or
    // writable with it. A path without a file is ignored.
    if (it != files_.end()) it->second.data->readOnly = readOnly;
}

void FakePlatform::lockFile(const std::string& path) { locked_.insert(keyOf(path)); }
void FakePlatform::makeBusy(const std::string& path, int tries) { busyTries_[keyOf(path)] = tries; }
void FakePlatform::failWithCode(const std::string& path, SystemErrorCode code) { failingCodes_[keyOf(path)] = code; }

// A fixed code from failWithCode comes first and lasts; a busy count is used up by one for each
// call. After makeBusy(path, 2) two tries get a sharing violation and the third goes through, so
// an operation must ask only once per try.
std::optional<SystemErrorCode> FakePlatform::injectedFailure(const std::string& key) {
    auto code = failingCodes_.find(key);
    if (code != failingCodes_.end()) return code->second;
    auto busy = busyTries_.find(key);
    if (busy == busyTries_.end() || busy->second <= 0) return std::nullopt;
    --busy->second;
    return kSharingViolation;
}
void FakePlatform::unlockFile(const std::string& path) { locked_.erase(keyOf(path)); }
void FakePlatform::denyRead(const std::string& path) { denied_.insert(keyOf(path)); }
void FakePlatform::failReadAtLine(const std::string& path, int line, int code) {
    failingReads_[keyOf(path)] = {line, code};
}
void FakePlatform::failWritesTo(const std::string& path, int code) { failingWrites_[keyOf(path)] = code; }
void FakePlatform::failLinkSavesTo(const std::string& path) { failingLinkSaves_.insert(keyOf(path)); }

bool FakePlatform::hasFile(const std::string& path) const { return files_.count(keyOf(path)) != 0; }
bool FakePlatform::hasFolder(const std::string& path) const { return folders_.count(keyOf(path)) != 0; }

bool FakePlatform::isReadOnly(const std::string& path) const {
    auto it = files_.find(keyOf(path));
    return it != files_.end() && it->second.data->readOnly;
}

FakePlatform::Snapshot FakePlatform::snapshot() const {
    Snapshot result;
    // The attribute is added to the content, so two snapshots differ even when only the read-only
    // state has changed.
    for (const auto& [key, file] : files_) result.files[key] = *file.data->content + (file.data->readOnly ? " [read-only]" : "");
    for (const auto& entry : folders_) result.folders.insert(entry.first);
    return result;
}

std::optional<std::string> FakePlatform::fileContent(const std::string& path) const {
    auto it = files_.find(keyOf(path));
    if (it == files_.end()) return std::nullopt;
    return *it->second.data->content;
}

// Includes files in subfolders at any depth. They come in the order of their lower-case keys, but
// as the paths they were created with, so tests can compare the whole list.
std::vector<std::string> FakePlatform::filesUnder(const std::string& folder) const {
    const std::string prefix = keyOf(folder) + "\\";
    std::vector<std::string> result;
    for (const auto& [key, file] : files_)
        if (key.rfind(prefix, 0) == 0) result.push_back(file.path);
    return result;
}

std::vector<std::string> FakePlatform::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const std::string& call : calls_)
        if (call.rfind(prefix, 0) == 0) result.push_back(call);
    return result;
}

bool FakePlatform::fileExists(const std::string& path) {
    return !injectFault() && !path.empty() && hasFile(path);
}
bool FakePlatform::folderExists(const std::string& path) {
    // Without the test for an empty path, "" would resolve to the current folder and be reported
    // as existing.
    return !injectFault() && !path.empty() && hasFolder(path);
}

FileResult FakePlatform::createFolder(const std::string& path) {
    if (path.empty()) return FileResult::failed(kPathNotFound);
    record("mkdir " + path);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    const std::string key = keyOf(path);
    // A file of the same name is in the way just as a folder is, and both give the same error.
    if (folders_.count(key) || files_.count(key)) return FileResult::failed(kAlreadyExists);
    // Makes one level only; a missing parent is an error here, and forceFolders is what makes
    // several.
    if (!folders_.count(parentKey(key))) return FileResult::failed(kPathNotFound);
    folders_[key] = display(canonical(absolute(path)));
    return FileResult::done();
}

FileResult FakePlatform::forceFolders(const std::string& path) {
    if (path.empty()) throw createDirectoryError();
    if (injectFault()) return FileResult::failed(kAccessDenied);
    // Up to the deepest level that exists, then down again making each one: a
    // loop, since a path may have as many levels as it has characters.
    // Windows takes "/" for "\\" here too.
    const auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    std::string dir = path;
    if (isSeparator(dir.back())) dir.pop_back();
    std::vector<std::string> missing;  // deepest first
    // With only "C:\" present, "C:\a\b" puts "C:\a\b" and then "C:\a" in the list, and the loop
    // ends at "C:", which is shorter than three characters. The list is then worked through
    // backwards, because createFolder needs each parent to exist.
    while (dir.size() >= 3 && !folderExists(dir)) {
        missing.push_back(dir);
        const std::size_t slash = dir.find_last_of("\\/");
        // A relative path runs out of separators before it reaches a root; what is left has
        // already been listed.
        if (slash == std::string::npos) break;
        dir.resize(slash + 1);
        if (isSeparator(dir.back())) dir.pop_back();
    }
    // As the Win32 platform: a level someone else made meanwhile counts as made.
    for (auto level = missing.rbegin(); level != missing.rend(); ++level)
        if (const FileResult made = createFolder(*level); !made && !folders_.count(keyOf(*level))) return made;
    return FileResult::done();
}

FileResult FakePlatform::removeFolder(const std::string& path) {
    record("rmdir " + path);
    const std::string key = keyOf(path);
    // The root is refused before anything else is looked at, so the drive cannot vanish from the
    // model.
    if (injectFault() || isRootKey(key)) return FileResult::failed(kAccessDenied);
    if (path.empty() || !folders_.count(key)) return FileResult::failed(kFileNotFound);
    if (hasChildren(key)) return FileResult::failed(kFolderNotEmpty);
    // Checked after the folder is known to be empty, so a folder that is both full and in use
    // reports that it is not empty.
    if (insideCurrentDirectoryChain(key) || held_.count(key)) return FileResult::failed(kSharingViolation);
    folders_.erase(key);
    return FileResult::done();
}

// The copy under its own name until it is moved over a target; removed when
// it goes unmoved, as the Win32 copy is, unless its process ended first.
class FakePartialCopy : public PartialCopy {
public:
    // Remembers which process made the copy, so the destructor can tell whether that process is
    // still the one running.
    FakePartialCopy(FakePlatform& platform, std::string path, std::shared_ptr<const std::string> written)
        : platform_(platform), path_(std::move(path)), process_(platform.process_), written_(std::move(written)) {}
    ~FakePartialCopy() override {
        // A test ends the process by throwing, and the unwinding still runs this destructor. The
        // process numbers then differ and the file stays, as a killed process would leave it.
        if (!moved_ && process_ == platform_.process_) platform_.files_.erase(platform_.keyOf(path_));
    }

    FileResult moveOver(const std::string& target) override {
        // After a successful move the copy's name no longer exists, so a second move finds no
        // file.
        if (moved_) return FileResult::failed(kFileNotFound);
        const FileResult result = retryWhileBusy(platform_, [&] { return platform_.replaceOnce(path_, target); });
        // A failed move leaves this false, so the destructor still removes the copy, and moveOver
        // may be tried again.
        moved_ = static_cast<bool>(result);
        return result;
    }
    // Hashed when asked, with the tests' SHA-256.
    std::string sha256() override { return written_ ? sha256Hex(*written_) : std::string(); }

private:
    FakePlatform& platform_;
    std::string path_;
    int process_;
    // The content as it was when copied, so the hash describes those bytes whatever happens to the
    // file afterwards. Without content, sha256 returns an empty string.
    std::shared_ptr<const std::string> written_;
    bool moved_ = false;
};

MadeCopy FakePlatform::copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) {
    // Each try runs copyOnce again from the start and is recorded as a call of its own.
    const FileResult result = retryWhileBusy(*this, [&] { return copyOnce(source, within, copy); });
    // There is no copy object after a failure, so the result has to be looked at before the
    // pointer is used.
    if (!result) return {result, nullptr};
    // copyOnce leaves the copied content in lastCopied_. Taking it out here gives it to this copy
    // alone and leaves null for the next one.
    return {result, std::make_unique<FakePartialCopy>(*this, copy, std::exchange(lastCopied_, nullptr))};
}

std::optional<std::uint64_t> FakePlatform::fileSize(const std::string& path) {
    const auto it = files_.find(keyOf(path));
    if (path.empty() || it == files_.end()) return std::nullopt;
    return it->second.data->content->size();
}

bool FakePlatform::liesWithin(const std::string& sourceKey, const std::string& within) const {
    std::string folder = keyOf(within);
    if (sourceKey.rfind(folder + "\\", 0) != 0) return false;
    // Tests each folder between the package folder and the file. For "c:\pkg\sub\demo.dll" within
    // "c:\pkg" the only cut is at 10, so "c:\pkg\sub" is looked up; neither the package folder
    // itself nor the final name is.
    for (std::size_t cut = sourceKey.find('\\', folder.size() + 1); cut != std::string::npos;
         cut = sourceKey.find('\\', cut + 1))
        if (reparsePoints_.count(sourceKey.substr(0, cut))) return false;
    return true;
}

FileResult FakePlatform::copyOnce(const std::string& source, const std::string& within, const std::string& copy) {
    // Recorded before any lookup, so that whatever a test changes at this operation, such as
    // turning a package folder into a link, is what the checks below see.
    record("copy " + source + " -> " + copy);
    const std::string from = keyOf(source);
    const std::string to = keyOf(copy);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (source.empty() || copy.empty()) return FileResult::failed(kPathNotFound);
    // The injected failure is looked up for the source only, so a busy source uses up one of its
    // tries here while a busy copy name has no effect.
    if (const auto code = injectedFailure(from)) return FileResult::failed(*code);
    auto it = files_.find(from);
    if (it == files_.end()) return FileResult::failed(folders_.count(from) ? kAccessDenied : kFileNotFound);
    // No system call failed, so no error code is given; the tests expect such a file to be listed
    // by name without an error text.
    if (!within.empty() && !liesWithin(from, within)) return FileResult::failed(kNoErrorCode);
    // As the Win32 copy asks the opened source: one of several names may be
    // some other file's.
    if (it->second.names() > 1) return FileResult::refused(Refusal::SeveralNames);
    // A running program's file cannot be read; the copy is a new file.
    if (from == to || locked_.count(from)) return FileResult::failed(kSharingViolation);
    if (!folders_.count(parentKey(to))) return FileResult::failed(kPathNotFound);
    // The copy never overwrites: a partial copy left by an earlier run has to be deleted before a
    // new one can be made.
    if (files_.count(to) || folders_.count(to)) return FileResult::failed(kFileExists);
    // The copy is never read-only.
    files_[to] = File{canonical(absolute(copy)), std::make_shared<Data>(Data{it->second.data->content, false})};
    // Kept for copyToNewFile, which passes it to the partial copy. The new file has a Data of its
    // own and shares only the content string, so it is not a hard link to the source.
    lastCopied_ = it->second.data->content;
    return FileResult::done();
}

FileResult FakePlatform::replaceOnce(const std::string& from, const std::string& target) {
    record("replace " + from + " -> " + target);
    const std::string source = keyOf(from);
    const std::string to = keyOf(target);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (from.empty() || target.empty()) return FileResult::failed(kPathNotFound);
    // Here the injected failure belongs to the target, so a test makes the move fail by naming the
    // installed file and not the partial copy.
    if (const auto code = injectedFailure(to)) return FileResult::failed(*code);
    auto it = files_.find(source);
    if (it == files_.end()) return FileResult::failed(kFileNotFound);
    // Moving a file onto itself succeeds and must return here, because the steps below would work
    // on one entry as both source and target.
    if (source == to) return FileResult::done();
    if (!folders_.count(parentKey(to))) return FileResult::failed(kPathNotFound);
    // A running program's file is held open, a folder is no file, and a
    // read-only file refuses to go.
    if (locked_.count(to)) return FileResult::failed(kSharingViolation);
    if (folders_.count(to) || isReadOnly(target)) return FileResult::failed(kAccessDenied);
    // The name now leads to the moved data; the old data stays with its
    // other names, if any.
    File moved = std::move(it->second);
    // The entry's contents were moved out first, since erasing destroys the entry that the
    // iterator points to.
    files_.erase(it);
    auto old = files_.find(to);
    // A replaced file keeps the spelling of its name: moving over "Demo.dll" as "DEMO.DLL" still
    // lists "Demo.dll". Only a new name takes the spelling given.
    moved.path = old != files_.end() ? old->second.path : canonical(absolute(target));
    // Assigning the entry makes this name point to other data and does not write into the old
    // data. This is what leaves other hard links to the old file with their content.
    files_[to] = std::move(moved);
    return FileResult::done();
}

FileResult FakePlatform::deleteFile(const std::string& path) {
    // Each try is recorded as its own "delete" call, so a busy file shows several.
    return retryWhileBusy(*this, [&] { return deleteOnce(path); });
}

FileResult FakePlatform::removeAtRestart(const std::string& path) {
    record("remove at restart " + path);
    const std::string key = keyOf(path);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (const auto code = injectedFailure(key)) return FileResult::failed(*code);
    if (!files_.count(key) && !folders_.count(key)) return FileResult::failed(kFileNotFound);
    // Nothing is removed yet and a locked file is accepted; the key waits in the list, in order,
    // until restart.
    removalsAtRestart_.push_back(key);
    return FileResult::done();
}

FileResult FakePlatform::keepAtRestart(const std::string& path) {
    record("keep at restart " + path);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    const std::string key = keyOf(path);
    // Takes out every request for this path, if it was listed more than once, and also succeeds if
    // there was none.
    removalsAtRestart_.erase(std::remove(removalsAtRestart_.begin(), removalsAtRestart_.end(), key),
                             removalsAtRestart_.end());
    return FileResult::done();
}

void FakePlatform::restart() {
    locked_.clear();
    // Works in the order the requests were made. A folder goes only if it is empty by then, so
    // "c:\app\setup.exe" has to be listed before "c:\app"; the other way round the folder stays.
    for (const std::string& key : removalsAtRestart_) {
        files_.erase(key);
        if (!hasChildren(key)) folders_.erase(key);
    }
    removalsAtRestart_.clear();
}

FileResult FakePlatform::deleteOnce(const std::string& path) {
    record("delete " + path);
    const std::string key = keyOf(path);
    if (injectFault()) return FileResult::failed(kAccessDenied);
    if (path.empty()) return FileResult::failed(kPathNotFound);
    if (const auto code = injectedFailure(key)) return FileResult::failed(*code);
    if (!files_.count(key)) return FileResult::failed(kFileNotFound);
    // A running program cannot be deleted; neither can a read-only file.
    if (locked_.count(key) || isReadOnly(path)) return FileResult::failed(kAccessDenied);
    // Only this name goes. Other hard links hold the same data and keep it.
    files_.erase(key);
    return FileResult::done();
}

bool FakePlatform::isReparsePoint(const std::string& path) {
    return !path.empty() && reparsePoints_.count(keyOf(path)) != 0;
}

bool FakePlatform::clearReadOnly(const std::string& path) {
    record("writable " + path);
    if (injectFault() || path.empty()) return false;
    auto it = files_.find(keyOf(path));
    if (it == files_.end()) return false;
    // The attribute is the data's: with another name, that name would change too.
    if (it->second.data->readOnly && it->second.names() > 1) return false;
    // Reached also by a file that is already writable, so clearing twice succeeds, even for a file
    // with several names.
    it->second.data->readOnly = false;
    return true;
}

bool FakePlatform::samePath(const std::string& a, const std::string& b) {
    // Compares spellings after normalising them; two hard links to one file, or a short name and
    // its long form, count as different paths.
    return !injectFault() && !a.empty() && !b.empty() && keyOf(a) == keyOf(b);
}

bool FakePlatform::setCurrentDirectory(const std::string& path) {
    record("chdir " + path);
    // A refused change leaves the current folder as it was, so later relative paths still resolve
    // against the old one.
    if (injectFault() || folderChangesRefused_ || path.empty() || !hasFolder(path)) return false;
    currentDir_ = display(canonical(absolute(path)));
    return true;
}

std::unique_ptr<LineSplitter> FakePlatform::openTextFile(const std::string& path) {
    // Reading and writing text files reports failure by throwing, unlike the copy, move and delete
    // operations, which return a FileResult.
    if (injectFault()) throw ioError(5);
    const std::string key = keyOf(path);
    if (denied_.count(key) || folders_.count(key)) throw ioError(5);
    if (locked_.count(key)) throw ioError(32);
    auto it = files_.find(key);
    if (path.empty() || it == files_.end()) throw ioError(2);
    auto failure = failingReads_.find(key);
    const int failLine = failure == failingReads_.end() ? 0 : failure->second.first;
    const int failCode = failure == failingReads_.end() ? 0 : failure->second.second;
    // The source asks for a fault at every read and not only at opening, so an error may also come
    // in the middle of a file. The callback refers to this platform, which must outlive the
    // reader.
    return std::make_unique<LineSplitter>(
        std::make_unique<FakeByteSource>(it->second.data->content, failLine, failCode, [this] { return injectFault(); }));
}

void FakePlatform::writeTextFile(const std::string& path, const std::vector<std::string>& lines, bool createNew) {
    record("write " + path);
    if (injectFault()) throw ioError(5);
    const std::string key = keyOf(path);
    if (!folders_.count(parentKey(key))) throw ioError(3);
    if (isReadOnly(path)) throw ioError(5);
    if (folders_.count(key)) throw ioError(5);
    if (locked_.count(key)) throw ioError(32);
    // With createNew an existing file is an error and is not rewritten; without it the content is
    // replaced.
    if (createNew && files_.count(key)) throw ioError(80);
    auto failure = failingWrites_.find(key);
    if (failure != failingWrites_.end()) throw ioError(failure->second);
    std::string content;
    // Each line gets its own ending, so {"a", "b"} is stored as "a\r\nb\r\n" and an empty list
    // makes an empty file.
    for (const std::string& line : lines) content += line + "\r\n";
    // Reached only when every check has passed, so a failing write leaves the earlier content
    // whole. The write goes into the existing data, and so shows through all hard links.
    addFile(path, content);
}

std::string FakePlatform::toBatchCodePage(const std::string& ansiText) {
    if (injectFault()) throw batchCodePageError(ansiText);
    // A few letters of code page 1252 and where code page 437 has them.
    static const std::map<unsigned char, unsigned char> oem = {
        {0xE9, 0x82}, {0xE8, 0x8A}, {0xE0, 0x85}, {0xE7, 0x87}, {0xFC, 0x81}, {0xE4, 0x84}, {0xF6, 0x94},
        {0xC4, 0x8E}, {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0xF1, 0xA4}, {0xC9, 0x90}};
    std::string result;
    for (char c : ansiText) {
        // Where char is signed, a byte of 0x80 or above is negative and would pass the comparison
        // below as if it were ASCII.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            result += c;
            continue;
        }
        auto it = oem.find(byte);
        // One byte without an entry fails the whole text, so no path with a substituted letter
        // gets into a batch file.
        if (it == oem.end()) throw batchCodePageError(ansiText);
        result += static_cast<char>(it->second);
    }
    return result;
}

std::string FakePlatform::readRegistryString(const std::string& key, const std::string& subKey,
                                             const std::string& valueName) {
    if (injectFault()) throw ioError(5);
    // The key is noted even when the value turns out to be missing, so tests can see what was
    // asked for.
    registryKeys_.insert(lower(key));
    auto it = registry_.find(lower(key + "\\" + subKey + "\\" + valueName));
    // A missing value reads as an empty string; only a value that exists with a type other than
    // the two string types raises.
    if (it == registry_.end()) return "";
    if (it->second.type != RegistryType::String && it->second.type != RegistryType::ExpandString)
        throw invalidRegistryTypeError(valueName);
    return it->second.value;
}

std::unique_ptr<ShellLink> FakePlatform::createShellLink(const std::string& target, const std::string& workingFolder) {
    if (injectFault() || shellLinkFails_) throw SetupError("Class not registered");
    // Every created link gets the next number, starting from the counter's current value plus one,
    // and keeps it through all its saves.
    return std::make_unique<FakeShellLink>(*this, ++linkObjects_, target, workingFolder);
}

bool FakePlatform::saveLink(int object, const std::string& target, const std::string& workingFolder,
                            const std::string& linkPath) {
    record("link " + linkPath);
    const std::string key = keyOf(linkPath);
    // Saved under a new name and moved over the link file, as the Win32
    // link is: a link file that is a reparse point stays as it is, one that
    // is read-only refuses the move, and a hard link's other names keep
    // their data.
    const bool ok = !injectFault() && !failingLinkSaves_.count(key) && folders_.count(parentKey(key)) &&
                    !folders_.count(key) && !locked_.count(key) && !reparsePoints_.count(key) && !isReadOnly(linkPath);
    // Failed saves are listed too, with ok false, so tests can follow each attempt.
    linkSaves_.push_back({object, target, workingFolder, linkPath, ok});
    if (!ok) return false;
    // Without this, addFile would write into the existing data and change the content under every
    // other hard link. With the entry gone it creates fresh data for this name alone.
    files_.erase(key);
    // linkTarget reads this text back and splits it at the two marks, so the wording must match
    // the constants in fake_installed_apps.cpp.
    addFile(linkPath, "[shell link] " + target + " | " + workingFolder);
    return true;
}

bool FakePlatform::startAs(StartRoute route, const std::string& file, const std::string& workingFolder) {
    // A route that does not answer returns false without a record, so the call list shows only the
    // route that really opened the file.
    if (injectFault() || !answeringRoutes_.count(route) || !hasFile(file)) return false;
    // Indexed by the numeric value of the route, so the order must follow StartRoute, and a new
    // route needs a name here.
    const char* const names[] = {"desktop shell", "shell window owner", "this program"};
    record("open " + file + " in " + workingFolder + " by " + names[static_cast<int>(route)]);
    return true;
}

void FakePlatform::startHidden(const std::string& program, const std::string& workingFolder) {
    // Recorded before the failures below, so an attempt that throws is in the call list as well,
    // unlike in startAs.
    record("start " + program + " in " + workingFolder);
    // As CreateProcess fails: the program's file is missing, or anything else.
    if (injectFault() || startHiddenFails_) throw ioError(5);
    if (!hasFile(program)) throw ioError(2);
}

void FakePlatform::addShortName(const std::string& shortPath, const std::string& longPath) {
    shortNames_[keyOf(shortPath)] = display(canonical(absolute(longPath)));
}

std::string FakePlatform::resolvedPath(const std::string& path) {
    if (path.empty()) return path;
    std::string resolved = display(canonical(absolute(path)));
    // Each short name is tried once, in key order, on the path as the earlier ones left it. With
    // "C:\PROGRA~1" standing for "C:\Program Files", "C:\PROGRA~1\Demo" becomes "C:\Program
    // Files\Demo".
    for (const auto& [shortKey, longPath] : shortNames_) {
        const std::string key = keyOf(resolved);
        const bool under = key == shortKey || key.rfind(shortKey + "\\", 0) == 0;
        // Keys and displayed paths below a root have the same length, so the key's size also cuts
        // the displayed path. A short name whose long folder does not exist is left unexpanded.
        if (under && hasFolder(longPath)) resolved = longPath + resolved.substr(shortKey.size());
    }
    return resolved;
}

void FakePlatform::setFolderRights(const std::string& path, const std::string& owner, bool othersMayChange) {
    // A folder without an entry here is taken by holdNext as one that others cannot change, so
    // tests only set rights where they matter.
    folderRights_[keyOf(path)] = {owner, othersMayChange};
}

void FakePlatform::addNetworkDrive(const std::string& drive) { networkDrives_.insert(lower(drive.substr(0, 2))); }

bool FakePlatform::isNetworkDrive(const std::string& driveRoot) {
    // Only the drive letter and colon count, so "Z:\" and "z:" are the same drive.
    return networkDrives_.count(lower(driveRoot.substr(0, 2))) != 0;
}

// True if nothing but the listed files is there. Listed files may be missing, so an empty folder
// passes, while any subfolder fails, even an empty one. Names are compared without regard to case.
bool FakePlatform::folderHoldsOnly(const std::string& path, const std::vector<std::string>& files) {
    if (injectFault() || path.empty()) return false;
    const std::string key = keyOf(path);
    if (!folders_.count(key)) return false;
    const std::string prefix = key + "\\";
    const auto named = [&](const std::string& child) {
        return std::any_of(files.begin(), files.end(), [&](const std::string& file) { return lower(file) == child; });
    };
    // A file in a subfolder appears here as "sub\x" and so matches no plain file name.
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.rfind(prefix, 0) == 0; ++it)
        if (!named(it->first.substr(prefix.size()))) return false;
    const auto folder = folders_.lower_bound(prefix);
    return folder == folders_.end() || folder->first.rfind(prefix, 0) != 0;
}

FileResult FakePlatform::renameFolder(const std::string& from, const std::string& to) {
    const std::string source = keyOf(from);
    const std::string target = keyOf(to);
    const auto under = [&](const std::string& key) { return key == source || key.rfind(source + "\\", 0) == 0; };
    // A hold on the folder or on anything below it blocks the rename, since the held key would
    // otherwise no longer lead to the folder.
    for (const std::string& key : held_)
        if (under(key)) return FileResult::failed(kSharingViolation);
    if (!folders_.count(source)) return FileResult::failed(kFileNotFound);
    if (folders_.count(target) || files_.count(target)) return FileResult::failed(kAlreadyExists);
    const std::string targetPath = display(canonical(absolute(to)));
    // Every entry at or below the folder moves: its key and its path change.
    const auto moved = [&](const std::string& key) { return target + key.substr(source.size()); };
    auto moveKeys = [&](auto& entries, auto&& fix) {
        // The entries are taken out first and put back after the walk. Inserting them during it
        // could place new keys ahead of the iterator, which would then meet them again.
        std::vector<std::pair<std::string, typename std::decay_t<decltype(entries)>::mapped_type>> taken;
        for (auto it = entries.begin(); it != entries.end();)
            if (under(it->first)) {
                taken.emplace_back(moved(it->first), std::move(it->second));
                it = entries.erase(it);
            } else {
                ++it;
            }
        for (auto& [key, value] : taken) {
            fix(value, key);
            entries[key] = std::move(value);
        }
    };
    // Has to be read before the folders move: afterwards the source key is gone, and the [] would
    // add an empty entry for it.
    const std::size_t oldLength = folders_[source].size();
    moveKeys(folders_, [&](std::string& path, const std::string&) { path = targetPath + path.substr(oldLength); });
    moveKeys(files_, [&](File& file, const std::string&) { file.path = targetPath + file.path.substr(oldLength); });
    moveKeys(folderRights_, [](FolderRights&, const std::string&) {});
    std::set<std::string> links;
    // The elements of a set cannot be changed in place, so a new set is built, with the links
    // outside the folder taken over as they are.
    for (const std::string& key : reparsePoints_) links.insert(under(key) ? moved(key) : key);
    reparsePoints_ = std::move(links);
    return FileResult::done();
}

// Holds levels by key in the platform's record until it goes.
class FakeHeldFolders : public HeldFolders {
public:
    FakeHeldFolders(FakePlatform& platform, const std::string& folder)
        : platform_(platform), levels_(folderLevels(folder)) {}
    // Levels are released from the deepest upwards, the reverse of the order in which they were
    // held.
    ~FakeHeldFolders() override {
        while (!keys_.empty()) releaseDeepest();
    }

    void holdExisting() {
        // keys_.size() is also the index of the next level to hold, so the held levels are always
        // an unbroken run from the top. The loop ends at the first level that is missing or is
        // refused with a finding.
        while (keys_.size() < levels_.size() && holdNext() == Step::Held) {
        }
    }

    FileResult makeMissingLevels() override {
        // A finding from an earlier hold stops everything before a folder is made. It already
        // carries the reason, so no system error is added.
        if (finding() != LevelFinding::Fine) return FileResult::failed(kNoErrorCode);
        while (keys_.size() < levels_.size()) {
            // As CreateDirectory: "already exists" for whatever is there by now.
            if (const FileResult made = platform_.createFolder(levels_[keys_.size()]); !made) return made;
            switch (holdNext()) {
            case Step::Held:
                break;
            case Step::Stopped:
                // Success here does not mean that all levels are held. The reason for stopping is
                // in the finding, so callers need to check finding() after this returns.
                return FileResult::done();
            case Step::Missing:
                // The level was just created, so finding it missing means it was removed again
                // before it could be held.
                return FileResult::failed(kPathNotFound);
            }
        }
        return FileResult::done();
    }

    void releaseDeepest() override {
        if (keys_.empty()) return;
        // Erasing through the iterator takes away a single entry; erasing by key would drop every
        // equal one, including the hold of another object on the same level.
        platform_.held_.erase(platform_.held_.find(keys_.back()));
        keys_.pop_back();
    }

private:
    enum class Step { Held, Missing, Stopped };

    Step holdNext() {
        const std::string& level = levels_[keys_.size()];
        // Lets a test change the level at the last moment, after it was made or found and before
        // it is checked, so the checks below have to come after this.
        platform_.runActionBefore("hold " + level);
        const std::string key = platform_.keyOf(level);
        if (platform_.injectFault() || platform_.denied_.count(key))
            return stop(LevelFinding::NotReadable, kAccessDenied);
        if (platform_.reparsePoints_.count(key)) return stop(LevelFinding::Link);
        // A missing level is no finding, which is why makeMissingLevels can still go on to create
        // it.
        if (!platform_.folders_.count(key)) return Step::Missing;
        // A level without recorded rights passes. With them it passes only if others may not
        // change it and its owner is in the set below, so an unlisted owner is enough to stop.
        const auto rights = platform_.folderRights_.find(key);
        static const std::set<std::string> trusted = {"Administrators", "SYSTEM", "TrustedInstaller", "Setup"};
        // At the root too: "others may change" stands for more than adding to it.
        if (rights != platform_.folderRights_.end() &&
            (rights->second.othersMayChange || !trusted.count(rights->second.owner)))
            return stop(LevelFinding::OthersCanChange);
        keys_.push_back(key);
        // The level counts as held only after all checks; from here on removeFolder and
        // renameFolder refuse it with a sharing violation.
        platform_.held_.insert(key);
        return Step::Held;
    }

    Step stop(LevelFinding finding, SystemErrorCode error = kNoErrorCode) {
        // Names the level being checked, so it has to run before that level is added to keys_.
        find(finding, levels_[keys_.size()], error);
        return Step::Stopped;
    }

    // The destructor releases holds through this reference, so the platform has to outlive the
    // object.
    FakePlatform& platform_;
    const std::vector<std::string> levels_;
    std::vector<std::string> keys_;  // of levels_[0 .. size)
};

std::unique_ptr<HeldFolders> FakePlatform::holdFolderLevels(const std::string& folder) {
    auto held = std::make_unique<FakeHeldFolders>(*this, folder);
    // The result is never null: if the first level cannot be held, the object comes back holding
    // nothing, and its finding tells whether a level was refused or just missing.
    held->holdExisting();
    return held;
}

void FakePlatform::sleep(unsigned milliseconds) {
    // No time really passes. The waits are added up and recorded, so tests of retries run at once
    // and can still check how long they would have taken.
    slept_ += static_cast<int>(milliseconds);
    record("sleep " + std::to_string(milliseconds));
}

}  // namespace setup
