// Removals carried out when Windows next starts. The session manager keeps
// them in one registry value, PendingFileRenameOperations: pairs of UTF-16
// strings, the NT path of what goes ("\??\C:\...") and where it goes, empty
// for a deletion. It carries them out in order early in the next start,
// before any program could hold the files.
#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "registry_key.h"
#include "wide_path.h"
#include "win32_platform.h"

namespace setup {
namespace {

const char* const kSessionManagerKey = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t* const kPendingValue = L"PendingFileRenameOperations";

using win::WideText;

struct PendingMove {
    WideText from;
    WideText to;
};

// The pairs of the value's strings. A deletion's empty target is a string of
// its own, so the strings are taken two at a time up to the end of the data,
// not up to the first empty one.
std::vector<PendingMove> pairsOf(const std::vector<wchar_t>& data) {
    std::vector<WideText> strings;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t end = std::find(data.begin() + at, data.end(), L'\0') - data.begin();
        strings.emplace_back(data.data() + at, end - at);
        at = end + 1;
    }
    // The list's closing empty string, and any odd one out.
    if (strings.size() % 2 != 0) strings.pop_back();
    std::vector<PendingMove> pairs;
    for (std::size_t i = 0; i + 1 < strings.size(); i += 2) pairs.push_back({strings[i], strings[i + 1]});
    return pairs;
}

// The outcome of a registry call, which returns its error rather than
// setting the thread's.
FileResult registryResult(LONG status) {
    return status == ERROR_SUCCESS ? FileResult::done() : FileResult::failed(static_cast<SystemErrorCode>(status));
}

bool sameIgnoringCase(const WideText& a, const WideText& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towupper(x) == std::towupper(y);
           });
}

}  // namespace

FileResult Win32Platform::removeAtRestart(const std::string& path) {
    if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return FileResult::done();
    return FileResult::failed(GetLastError());
}

FileResult Win32Platform::keepAtRestart(const std::string& path) {
    WideText full = fullWidePath(path);
    if (full.empty()) return FileResult::failed(ERROR_INVALID_NAME);
    // A folder is marked without its closing separator; a drive root is never marked.
    if (full.size() > 3 && full.back() == L'\\') full.pop_back();
    RegistryKey key;
    const LONG opened = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSessionManagerKey, 0,
                                      KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, key.receive());
    if (opened != ERROR_SUCCESS) return registryResult(opened);
    DWORD type = 0, size = 0;
    const LONG asked = RegQueryValueExW(key.get(), kPendingValue, nullptr, &type, nullptr, &size);
    if (asked == ERROR_FILE_NOT_FOUND) return FileResult::done();  // nothing marked at all
    if (asked != ERROR_SUCCESS) return registryResult(asked);
    if (type != REG_MULTI_SZ) return FileResult::done();
    std::vector<wchar_t> data(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG got = RegQueryValueExW(key.get(), kPendingValue, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                                      &read);
    if (got != ERROR_SUCCESS) return registryResult(got);
    data.resize(read / sizeof(wchar_t));

    const WideText marked = WideText(L"\\??\\") + full;
    std::vector<PendingMove> pairs = pairsOf(data);
    const auto ours = [&](const PendingMove& move) { return move.to.empty() && sameIgnoringCase(move.from, marked); };
    const auto kept = std::remove_if(pairs.begin(), pairs.end(), ours);
    if (kept == pairs.end()) return FileResult::done();
    pairs.erase(kept, pairs.end());

    // Another program's renames stay as they were, in their order.
    if (pairs.empty()) return registryResult(RegDeleteValueW(key.get(), kPendingValue));
    std::vector<wchar_t> written;
    for (const PendingMove& move : pairs)
        for (const WideText* text : {&move.from, &move.to}) {
            written.insert(written.end(), text->begin(), text->end());
            written.push_back(L'\0');
        }
    written.push_back(L'\0');
    return registryResult(RegSetValueExW(key.get(), kPendingValue, 0, REG_MULTI_SZ,
                                         reinterpret_cast<const BYTE*>(written.data()),
                                         static_cast<DWORD>(written.size() * sizeof(wchar_t))));
}

}  // namespace setup
