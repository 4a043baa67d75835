#pragma once
// The log a run writes when asked for one (/log FILE): one line per step. The
// engine words the lines; the log puts the time before each.
#include <string>

namespace setup {

class RunLog {
public:
    virtual ~RunLog() = default;
    virtual void write(const std::string& line) = 0;
};

// The log of a run without one: every line goes nowhere.
class NoLog final : public RunLog {
public:
    void write(const std::string&) override {}
};

}  // namespace setup
