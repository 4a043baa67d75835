#include "path_rules.h"

#include <algorithm>

namespace setup {

namespace {

bool isDriveRoot(const std::string& path) {
    return path.size() == 3 && path[1] == ':' && path[2] == '\\';
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string withTrailingBackslash(const std::string& folder) {
    return (!folder.empty() && folder.back() == '\\') ? folder : folder + "\\";
}

std::string withoutTrailingBackslash(const std::string& path) {
    if (path.empty() || path.back() != '\\' || isDriveRoot(path)) return path;
    return path.substr(0, path.size() - 1);
}

std::string folderPartOf(const std::string& filePath) {
    const std::size_t slash = filePath.rfind('\\');
    return slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
}

std::string parentFolderOf(const std::string& folderPath) {
    if (isDriveRoot(folderPath)) return std::string();
    std::string folder = folderPath;
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folderPartOf(folder);
}

bool samePathIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

}  // namespace setup
