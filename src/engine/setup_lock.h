#pragma once
// One setup at a time on the machine: a procedure runs only while this
// program holds the machine-wide lock.
namespace setup {

class SetupLock {
public:
    virtual ~SetupLock() = default;
    // True when this program holds the lock now (it may hold it already);
    // false while another setup holds it.
    virtual bool tryHold() = 0;
    virtual void release() = 0;
};

}  // namespace setup
