#pragma once
// What a screen reader is told of the window: the parts a user sees, each with
// its role, name, state, place and value, and the click its default action is.
#include <windows.h>

#include <string>

namespace setup::win {

struct AccessiblePart {
    long role = 0;           // ROLE_SYSTEM_*
    std::string name;
    long state = 0;          // STATE_SYSTEM_*
    RECT screen{};           // its rectangle on the screen
    std::string value;       // the path box's text, the bar's position
    const char* defaultAction = nullptr;  // what the default action is called; none: null
};

// The window's side of the accessible object. Parts are numbered from 1, as
// child ids are.
class AccessibleParts {
public:
    virtual long partCount() const = 0;
    virtual AccessiblePart part(long child) const = 0;
    // Does what a click on the part does, later (posted), so that the caller
    // is not held while a procedure runs. False when the part has no action.
    virtual bool doDefaultAction(long child) = 0;
    virtual HWND window() const = 0;

protected:
    ~AccessibleParts() = default;
};

}  // namespace setup::win
