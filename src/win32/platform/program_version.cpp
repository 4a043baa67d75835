// A program file's version resource, through version.dll. The library is
// loaded from the system folder on first use, never imported: Windows would
// look for an imported version.dll beside Setup.exe first, and one planted
// there (a Downloads folder) would run with administrator rights. The file
// is read as data: none of its code runs.
#include <cstring>
#include <string>
#include <vector>

#include "system_library.h"
#include "win32_platform.h"

namespace setup {
namespace {

const SystemLibrary& versionLibrary() {
    static const SystemLibrary library("version.dll");
    return library;
}

using InfoSize = DWORD(WINAPI*)(const char*, DWORD*);
using Info = BOOL(WINAPI*)(const char*, DWORD, DWORD, void*);
using Query = BOOL(WINAPI*)(const void*, const char*, void**, UINT*);

// A text of the resource's first language ("" when it has none), tried also
// under the two languages most resources are written in.
std::string versionText(Query query, const std::vector<char>& block, const char* name) {
    std::vector<std::string> languages;
    void* found = nullptr;
    UINT length = 0;
    if (query(block.data(), "\\VarFileInfo\\Translation", &found, &length) && found && length >= 4) {
        WORD pair[2];
        std::memcpy(pair, found, sizeof pair);
        char language[16];
        wsprintfA(language, "%04x%04x", pair[0], pair[1]);
        languages.emplace_back(language);
    }
    languages.emplace_back("040904b0");  // US English, Unicode
    languages.emplace_back("040904e4");  // US English, Western European
    for (const std::string& language : languages) {
        const std::string path = "\\StringFileInfo\\" + language + "\\" + name;
        if (query(block.data(), path.c_str(), &found, &length) && found && length > 0) {
            const char* text = static_cast<const char*>(found);
            return std::string(text, strnlen(text, length));
        }
    }
    return {};
}

// The fixed part's product version, "1.2.3.4"; "" without one.
std::string fixedProductVersion(Query query, const std::vector<char>& block) {
    void* found = nullptr;
    UINT length = 0;
    if (!query(block.data(), "\\", &found, &length) || !found || length < sizeof(VS_FIXEDFILEINFO)) return {};
    VS_FIXEDFILEINFO fixed;
    std::memcpy(&fixed, found, sizeof fixed);
    if (fixed.dwSignature != VS_FFI_SIGNATURE) return {};
    char text[64];
    wsprintfA(text, "%u.%u.%u.%u", HIWORD(fixed.dwProductVersionMS), LOWORD(fixed.dwProductVersionMS),
              HIWORD(fixed.dwProductVersionLS), LOWORD(fixed.dwProductVersionLS));
    return text;
}

}  // namespace

ProgramVersion Win32Platform::programVersion(const std::string& programFile) {
    const auto infoSize = versionLibrary().find<InfoSize>("GetFileVersionInfoSizeA");
    const auto info = versionLibrary().find<Info>("GetFileVersionInfoA");
    const auto query = versionLibrary().find<Query>("VerQueryValueA");
    if (!infoSize || !info || !query) return {};
    DWORD ignored = 0;
    const DWORD size = infoSize(programFile.c_str(), &ignored);
    if (size == 0) return {};
    std::vector<char> block(size);
    if (!info(programFile.c_str(), 0, size, block.data())) return {};
    ProgramVersion version;
    version.productVersion = versionText(query, block, "ProductVersion");
    if (version.productVersion.empty()) version.productVersion = fixedProductVersion(query, block);
    version.companyName = versionText(query, block, "CompanyName");
    return version;
}

}  // namespace setup
