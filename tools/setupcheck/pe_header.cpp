/*
 * Reads a few little-endian fields from a program file's headers and checks the frame of the
 * signature block they point to. readPeHeader follows the chain from the MS-DOS header through the
 * PE signature and COFF header to the optional header and its data directories;
 * certificateTableProblem then takes the filled PeHeader and the same stream. Both read through
 * FieldReader, which tests an offset against the file size before it seeks, so a truncated file
 * ends in NotPeImage. readPeHeader lets that exception out, while certificateTableProblem turns it
 * into its returned text.
 */
#include "pe_header.h"

#include <array>
#include <stdexcept>
#include <string>

namespace setupcheck {

namespace {

// Offsets in the headers (all fields little-endian).
constexpr std::uint64_t kNewHeaderPointer = 0x3C;  // e_lfanew in the MS-DOS header
constexpr std::uint64_t kCoffHeaderSize = 20;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint32_t kCertificateDirectory = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY
constexpr std::uint16_t kCertificateRevision2 = 0x0200;
constexpr std::uint16_t kCertificatePkcsSignedData = 0x0002;

// Reads little-endian fields at absolute offsets; a read past the end of the
// file raises NotPeImage with `what` naming the part that is cut short.
class FieldReader {
public:
    FieldReader(std::istream& file, std::uint64_t size) : file_(file), size_(size) {}

    std::uint32_t read(std::uint64_t offset, unsigned bytes, const char* what) {
        // Subtracting after offset > size_ is ruled out cannot wrap, as offset + bytes could. In a
        // 100-byte file, 4 bytes at offset 98 give 2 < 4 and throw.
        if (offset > size_ || size_ - offset < bytes) throw NotPeImage(std::string("it is cut short in ") + what);
        std::array<unsigned char, 4> buffer{};
        // A failed earlier read leaves the stream's fail bit set, and seekg would then do nothing.
        file_.clear();
        file_.seekg(static_cast<std::streamoff>(offset));
        file_.read(reinterpret_cast<char*>(buffer.data()), bytes);
        if (!file_) throw NotPeImage(std::string("its ") + what + " cannot be read");
        std::uint32_t value = 0;
        // The last byte is the highest, so the loop runs backwards: 4D 5A gives 0x5A, then 0x5A4D.
        // The buffer limits `bytes` to 4.
        for (unsigned i = bytes; i-- > 0;) value = (value << 8) | buffer[i];
        return value;
    }
    std::uint16_t u16(std::uint64_t offset, const char* what) {
        return static_cast<std::uint16_t>(read(offset, 2, what));
    }
    std::uint32_t u32(std::uint64_t offset, const char* what) { return read(offset, 4, what); }

private:
    std::istream& file_;
    std::uint64_t size_;
};

}  // namespace

PeHeader readPeHeader(std::istream& file, std::uint64_t fileSize) {
    FieldReader fields(file, fileSize);
    // The size test comes first, so an empty or one-byte file gets the "MZ" message instead of
    // "cut short".
    if (fileSize < 2 || fields.u16(0, "MS-DOS header") != 0x5A4D)  // "MZ"
        throw NotPeImage("it does not start with the \"MZ\" of a program file");
    const std::uint64_t pe = fields.u32(kNewHeaderPointer, "MS-DOS header");
    if (fields.read(pe, 4, "PE header") != 0x00004550)  // "PE\0\0"
        throw NotPeImage("it has no PE header (an MS-DOS program?)");

    PeHeader header;
    const std::uint64_t coff = pe + 4;
    header.machine = fields.u16(coff, "COFF header");
    const std::uint16_t optionalSize = fields.u16(coff + 16, "COFF header");
    header.characteristics = fields.u16(coff + 18, "COFF header");

    const std::uint64_t optional = coff + kCoffHeaderSize;
    const std::uint16_t magic = fields.u16(optional, "optional header");
    if (magic != kMagicPe32 && magic != kMagicPe32Plus) throw NotPeImage("its optional header is of no known kind");
    header.pe32Plus = magic == kMagicPe32Plus;
    // Offset 68 holds for both kinds: PE32+ has an 8-byte ImageBase but no 4-byte BaseOfData, so
    // the later fields line up again.
    header.subsystem = fields.u16(optional + 68, "optional header");

    // The four stack and heap sizes before the count are 8 bytes each in PE32+ instead of 4: 92 +
    // 4 * 4 = 108.
    const std::uint64_t directoryCount = optional + (header.pe32Plus ? 108 : 92);
    const std::uint64_t directories = directoryCount + 4;
    // Entries are 8 bytes each, so number 4 starts 32 bytes into the array: 128 into a PE32
    // optional header, 144 into a PE32+ one.
    const std::uint64_t certificateEntry = directories + 8 * kCertificateDirectory;
    // The entry exists only where the header lists it and has room for it.
    if (fields.u32(directoryCount, "optional header") > kCertificateDirectory &&
        certificateEntry + 8 <= optional + optionalSize) {
        header.certificateOffset = fields.u32(certificateEntry, "data directories");
        header.certificateSize = fields.u32(certificateEntry + 4, "data directories");
    }
    return header;
}

std::optional<std::string> certificateTableProblem(std::istream& file, std::uint64_t fileSize,
                                                   const PeHeader& header) {
    if (header.certificateSize == 0) return std::nullopt;
    const std::uint64_t offset = header.certificateOffset, size = header.certificateSize;
    if (offset == 0 || offset > fileSize || fileSize - offset < size)
        return "its certificate table (" + std::to_string(size) + " bytes at offset " + std::to_string(offset) +
               ") lies outside the file's " + std::to_string(fileSize) + " bytes";
    // The first WIN_CERTIFICATE entry: length, revision, type.
    FieldReader fields(file, fileSize);
    try {
        const std::uint32_t length = fields.u32(offset, "certificate table");
        const std::uint16_t revision = fields.u16(offset + 4, "certificate table");
        const std::uint16_t type = fields.u16(offset + 6, "certificate table");
        // 8 is the entry's fixed part: a 4-byte length, then two 2-byte fields.
        if (length < 8 || length > size) return std::string("its certificate table has an entry of a wrong length");
        if (revision != kCertificateRevision2 || type != kCertificatePkcsSignedData)
            return std::string("its certificate table holds no Authenticode (PKCS #7) signature");
    } catch (const NotPeImage& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

}  // namespace setupcheck
