#include "log_file.h"

#include "text_rules.h"

namespace setup {

LogFile::LogFile(const std::string& path) {
    // Shared for reading only: the one who asked for the log may watch it
    // grow, nobody else writes into it meanwhile. No handle to it is inherited.
    KernelHandle file(CreateFileA(path.c_str(), FILE_APPEND_DATA | SYNCHRONIZE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        openError_ = GetLastError();
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        openError_ = ERROR_INVALID_NAME;
        return;
    }
    file_ = std::move(file);
}

void LogFile::write(const std::string& line) {
    if (!file_.valid()) return;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    // One line stays one line: a name with a line break in it cannot fake another step.
    std::string text = decimalDigits(now.wYear, 4) + "-" + decimalDigits(now.wMonth, 2) + "-" +
                       decimalDigits(now.wDay, 2) + " " + decimalDigits(now.wHour, 2) + ":" +
                       decimalDigits(now.wMinute, 2) + ":" + decimalDigits(now.wSecond, 2) + "." +
                       decimalDigits(now.wMilliseconds, 3) + " ";
    for (char c : line) text += (c == '\r' || c == '\n') ? ' ' : c;
    text += "\r\n";
    DWORD written = 0;
    WriteFile(file_.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace setup
