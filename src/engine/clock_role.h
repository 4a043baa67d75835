#pragma once
// The clock role: waiting.
namespace setup {

class Clock {
public:
    virtual ~Clock() = default;
    virtual void sleep(unsigned milliseconds) = 0;
};

}  // namespace setup
