/*
 * Maps the problem kinds of the path rules to phrases that callers put after a quoted name or
 * path, so each phrase starts with a verb and has no full stop. The three public functions cover
 * names, file-list entries and install folders; the same kind can read differently in each,
 * because its consequence differs. Kinds without a case of their own share the phrase under
 * default.
 */
#include "finding_texts.h"

#include <algorithm>

#include "display_text.h"

namespace setupcheck {

namespace {

// Changes the ASCII letters a to z only, so the result does not depend on the locale and bytes
// above 127 stay as they are.
std::string upperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
    return text;
}

// The first byte the name rule refuses: a control character or one of < > : " / \ | ? *.
std::string firstRefusedCharacter(const std::string& name) {
    // The zero byte is added as a string of its own, since a C string literal passed to
    // std::string would end there.
    const std::size_t at = name.find_first_of(std::string("<>:\"/\\|?*") + std::string(1, '\0') +
                                              "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11"
                                              "\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f");
    return at == std::string::npos ? std::string() : name.substr(at, 1);
}

}  // namespace

std::string nameProblemText(setup::PathProblem problem, const std::string& name) {
    using P = setup::PathProblem;
    switch (problem) {
        case P::None:
            return {};
        case P::Empty:
            return "is empty";
        case P::ControlCharacter:
            return "holds the control character " + quoted(firstRefusedCharacter(name));
        case P::ReservedCharacter:
            return "holds the character " + quoted(firstRefusedCharacter(name));
        case P::TrailingDotOrSpace:
            // Reading the last character needs a name that is not empty, which holds for a name
            // that ends in a dot or space.
            return name.back() == '.' ? "ends in a dot, which Windows drops from names"
                                      : "ends in a space, which Windows drops from names";
        case P::DeviceName:
            return "is the reserved device name " + upperCase(std::string(setup::deviceNameIn(name)));
        default:
            return "is not a name Windows accepts";
    }
}

// Call this only for an entry that was refused: None has no case here and would read as reaching
// outside the folder.
std::string entryProblemText(setup::PathProblem problem) {
    using P = setup::PathProblem;
    switch (problem) {
        case P::DeviceName:
            return "names a device (CON, NUL, COM1 and the like, with any extension)";
        case P::ControlCharacter:
            return "holds a control character";
        case P::TooLong:
            return "is longer than any Windows path";
        default:
            return "reaches outside the folder (an absolute path, a drive, ':' or '..')";
    }
}

std::string installFolderProblemText(setup::PathProblem problem, const std::string& folder) {
    using P = setup::PathProblem;
    switch (problem) {
        case P::TooLong:
            // The size is in bytes of the text as given, and the limit comes from the engine's own
            // constant, so the message follows when that constant changes.
            return "is " + std::to_string(folder.size()) + " characters long, more than the " +
                   std::to_string(setup::kLongestInstallFolder) + " that the folder functions take";
        case P::ControlCharacter:
            return "holds a control character";
        case P::NoRoot:
            return "is not absolute: the files would go to a folder that depends on where Setup.exe is started from";
        case P::Colon:
            return "holds a ':' after the drive";
        case P::ParentFolder:
            return "holds a folder of dots ('.' or '..'), which leads back up";
        // None ends here too, so callers first make sure that there is a problem.
        default:
            return "is the root of a drive or share, or no folder below one";
    }
}

}  // namespace setupcheck
