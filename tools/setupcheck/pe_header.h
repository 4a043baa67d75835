#pragma once
// The few facts of a Windows program file's headers that a package check
// needs: which processor and subsystem it is built for, whether it is a DLL,
// and where its Authenticode signature (the certificate table) lies.
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>

namespace setupcheck {

struct PeHeader {
    std::uint16_t machine = 0;          // IMAGE_FILE_MACHINE_*: 0x14C i386, 0x8664 x86-64
    bool pe32Plus = false;              // the 64-bit optional header
    std::uint16_t characteristics = 0;  // IMAGE_FILE_*
    std::uint16_t subsystem = 0;        // IMAGE_SUBSYSTEM_*: 2 GUI, 3 console
    // The certificate table's data directory entry: a file offset, not an
    // address in memory. Both are 0 in an unsigned file.
    std::uint32_t certificateOffset = 0;
    std::uint32_t certificateSize = 0;
};

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;
constexpr std::uint16_t kFileExecutableImage = 0x0002;
constexpr std::uint16_t kFileRemovableRunFromSwap = 0x0400;
constexpr std::uint16_t kFileNetRunFromSwap = 0x0800;
constexpr std::uint16_t kFileDll = 0x2000;
constexpr std::uint16_t kSubsystemWindowsGui = 2;
constexpr std::uint16_t kSubsystemWindowsConsole = 3;

// Thrown when the bytes are no PE image; the text says what is missing.
class NotPeImage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the headers from `file` (`fileSize` bytes long). Raises NotPeImage.
PeHeader readPeHeader(std::istream& file, std::uint64_t fileSize);

// What is wrong with the certificate table that `header` points to, or
// nothing when it is sound (or absent). Only its frame is checked: the
// signature's cryptography is osslsigncode's (or Windows') job.
std::optional<std::string> certificateTableProblem(std::istream& file, std::uint64_t fileSize,
                                                   const PeHeader& header);

}  // namespace setupcheck
