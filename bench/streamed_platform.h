#pragma once
// The in-memory platform with a file list of any length that costs no memory:
// the manifest's lines are made as they are read, and the listed files are
// counted rather than stored. Everything else (shell folders, shortcuts,
// folders, the setup files) is the ordinary fake, so the engine runs its
// normal paths, while the figures show what the engine costs, not the fake.
#include <cstdint>
#include <string>

#include "fake_platform.h"

namespace setup::bench {

struct ManifestShape {
    std::uint64_t entries = 0;      // listed files, "File0000000001.dat" and on
    std::uint64_t longLineBytes = 0;  // when > 0, one more entry of this many 'L's
};

class StreamedPlatform : public FakePlatform {
public:
    // The setup folder C:\Setup with Setup.exe and the manifest, the install
    // folder C:\Program Files\Bench\ (for uninstall it already exists), and a
    // profile with all five shell folders.
    StreamedPlatform(const ManifestShape& shape, bool installed);

    static bool isListedFile(const std::string& path);

    bool fileExists(const std::string& path) override;
    MadeCopy copyToNewFile(const std::string& source, const std::string& within, const std::string& copy) override;
    FileResult deleteFile(const std::string& path) override;
    bool clearReadOnly(const std::string& path) override;
    std::unique_ptr<LineSplitter> openTextFile(const std::string& path) override;

    std::uint64_t copies = 0;
    std::uint64_t deletions = 0;

private:
    ManifestShape shape_;
    // Names are distinct, so remembering the last one deleted is enough to
    // report it gone afterwards.
    std::string lastDeleted_;
    // The partial copy of a listed file, between its copy and its move or
    // removal.
    std::string partialCopy_;
    friend class StreamedCopy;
};

}  // namespace setup::bench
