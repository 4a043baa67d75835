#pragma once
// The shell role: where the user's shell folders are (the registry) and the
// shell-link object that writes shortcuts into them.
#include <memory>
#include <optional>
#include <string>

namespace setup {

// One shell-link object: target and working folder are set when it is made,
// nothing else. save() writes it to a new file of a name nobody can foresee
// beside the link file, then moves that over the link file's name (replacing
// the name, never writing into an existing file's data, which its hard links
// share), without making the file the object's current file, and reports
// success. A link file that is itself a reparse point is left as it is
// (false); nothing of the new file is left after a failure.
class ShellLink {
public:
    virtual ~ShellLink() = default;
    virtual bool save(const std::string& linkPath) = 0;
};

class Shell {
public:
    virtual ~Shell() = default;

    // A string value under HKEY_CURRENT_USER\key\subKey. The key is opened with
    // full access and created when missing; a missing sub-key or value reads as
    // "". An expandable string comes back unexpanded. A value of any other type
    // raises "Invalid data type for 'NAME'".
    virtual std::string readRegistryString(const std::string& key, const std::string& subKey,
                                           const std::string& valueName) = 0;

    // A new shell-link object with its target and working folder set. Raises
    // when the object (or one of its interfaces) cannot be had.
    virtual std::unique_ptr<ShellLink> createShellLink(const std::string& target,
                                                       const std::string& workingFolder) = 0;

    // The target path the shortcut file holds, as saved: it is not looked
    // for, so a target that is gone still reads. nullopt for a file that is
    // no shell link, or that cannot be read.
    virtual std::optional<std::string> linkTarget(const std::string& linkPath) = 0;
};

}  // namespace setup
