#pragma once
// The run's log (/log FILE): the file whoever started the program named,
// opened once at the start and written line by line, each with the local time.
#include <windows.h>

#include <string>

#include "kernel_handle.h"
#include "run_log.h"

namespace setup {

class LogFile final : public RunLog {
public:
    // Opens or makes the file (ANSI path) and writes at its end. An existing
    // file keeps its lines and its rights; a new one gets the rights of its
    // folder, as any file made there. Only a file on a disk is taken: a device,
    // a pipe or a console name is refused, and so is a folder.
    explicit LogFile(const std::string& path);

    bool opened() const { return file_.valid(); }
    DWORD openError() const { return openError_; }

    void write(const std::string& line) override;

private:
    KernelHandle file_;
    DWORD openError_ = ERROR_SUCCESS;
};

}  // namespace setup
