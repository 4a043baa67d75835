/*
 * Checks shortcut files in two ways. One function copies a link and appends a tab-separated line
 * with the expected values to a list for a later reader; the other loads the link through the
 * shell's COM object and returns its target and working folder at once. Loading needs COM
 * initialised on the calling thread.
 */
#include "link_check.h"

#include <windows.h>

#include <objidl.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "com_ptr.h"

namespace setup_test {

void expectLinkContents(const std::string& linkPath, const std::string& target, const std::string& workingFolder) {
    const char* list = std::getenv("SETUP_LINK_CHECKS");
    if (list == nullptr || *list == '\0') return;
    static unsigned count = 0;
    // The counter lasts for the whole process, so each copy gets its own name: a list "links.txt"
    // gives "links.txt.1.lnk", then "links.txt.2.lnk".
    const std::string copy = std::string(list) + "." + std::to_string(++count) + ".lnk";
    if (!CopyFileA(linkPath.c_str(), copy.c_str(), FALSE)) throw std::runtime_error("cannot copy " + linkPath);
    std::ofstream out(list, std::ios::binary | std::ios::app);
    out << copy << '\t' << target << '\t' << workingFolder << '\t' << linkPath << '\n';
    if (!out) throw std::runtime_error(std::string("cannot write ") + list);
}

LinkContents readLink(const std::string& linkPath) {
    setup::ComPtr<IShellLinkA> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.receive())))
        throw std::runtime_error("no shell link object");
    setup::ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.receive()))) throw std::runtime_error("no IPersistFile");
    std::wstring wide(linkPath.size() + 1, L'\0');
    int length = MultiByteToWideChar(CP_ACP, 0, linkPath.c_str(), -1, &wide[0], static_cast<int>(wide.size()));
    // With -1 as input length the returned count includes the terminating null, so "a.lnk" returns
    // 6 and is cut to 5. A failed conversion returns 0 and leaves an empty path.
    wide.resize(length > 0 ? static_cast<std::size_t>(length - 1) : 0);
    if (FAILED(file->Load(wide.c_str(), STGM_READ))) throw std::runtime_error("cannot load " + linkPath);

    char target[MAX_PATH * 4] = "";
    char folder[MAX_PATH * 4] = "";
    // The raw path: no resolving against what exists on this machine.
    link->GetPath(target, sizeof target, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(folder, sizeof folder);
    return {target, folder};
}

}  // namespace setup_test
