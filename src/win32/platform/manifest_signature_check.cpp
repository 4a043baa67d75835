/*
 * Checks that the manifest was signed with the same certificate as the running program. A program
 * without an embedded signature skips the check. Otherwise the signer's certificate is taken from
 * the program file, the detached signature is verified over the manifest's bytes, and the two
 * certificates are compared. On success those bytes are kept in the platform object together with
 * the manifest's path. The crypt32 functions are looked up at run time, so signatureProblem tests
 * that they were found before it goes on.
 */
#include "manifest_signature_check.h"

#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "kernel_handle.h"
#include "manifest_layout.h"
#include "manifest_signature_role.h"
#include "system_library.h"
#include "wide_text.h"
#include "path_rules.h"
#include "win32_platform.h"

namespace setup {
namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// Members are initialised in the order they are declared, so the library has to stay first: each
// lookup below it uses it.
struct Crypt32 {
    SystemLibrary library{"crypt32.dll"};
    decltype(&CryptQueryObject) queryObject = library.find<decltype(&CryptQueryObject)>("CryptQueryObject");
    decltype(&CryptMsgGetParam) msgGetParam = library.find<decltype(&CryptMsgGetParam)>("CryptMsgGetParam");
    decltype(&CryptMsgClose) msgClose = library.find<decltype(&CryptMsgClose)>("CryptMsgClose");
    decltype(&CertCloseStore) closeStore = library.find<decltype(&CertCloseStore)>("CertCloseStore");
    decltype(&CertFindCertificateInStore) findCertificate =
        library.find<decltype(&CertFindCertificateInStore)>("CertFindCertificateInStore");
    decltype(&CertFreeCertificateContext) freeCertificate =
        library.find<decltype(&CertFreeCertificateContext)>("CertFreeCertificateContext");
    decltype(&CryptVerifyDetachedMessageSignature) verifyDetached =
        library.find<decltype(&CryptVerifyDetachedMessageSignature)>("CryptVerifyDetachedMessageSignature");

    bool complete() const {
        return queryObject && msgGetParam && msgClose && closeStore && findCertificate && freeCertificate &&
               verifyDetached;
    }
};

// Loaded on the first call, then shared, so the library and the pointers into it live equally
// long.
const Crypt32& crypt32() {
    static const Crypt32 functions;
    return functions;
}

// The encoded certificate that signed the program file; empty when it
// cannot be read.
std::vector<BYTE> programSignerCertificate(const std::string& programFile) {
    const Crypt32& api = crypt32();
    const win::WideText path = win::ansiToWide(programFile);
    HCERTSTORE store = nullptr;
    HCRYPTMSG message = nullptr;
    DWORD encoding = 0, contentType = 0, formatType = 0;
    // Only a signature embedded in the file is accepted as content, so an unsigned program ends
    // here with an empty result. On success both the store and the message belong to this function
    // and are closed at its end.
    if (!api.queryObject(CERT_QUERY_OBJECT_FILE, path.c_str(), CERT_QUERY_CONTENT_FLAG_PKCS7_SIGNED_EMBED,
                         CERT_QUERY_FORMAT_FLAG_BINARY, 0, &encoding, &contentType, &formatType, &store, &message,
                         nullptr))
        return {};
    std::vector<BYTE> encoded;
    DWORD size = 0;
    // The first call, without a buffer, only asks for the size. Index 0 means that the first
    // signer alone counts.
    if (api.msgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, nullptr, &size) && size > 0) {
        std::vector<BYTE> info(size);
        if (api.msgGetParam(message, CMSG_SIGNER_CERT_INFO_PARAM, 0, info.data(), &size)) {
            // The message names its signer by issuer and serial number; the certificate itself is
            // looked up by these in the store that came with it.
            if (PCCERT_CONTEXT signer = api.findCertificate(store, kEncoding, 0, CERT_FIND_SUBJECT_CERT,
                                                            reinterpret_cast<CERT_INFO*>(info.data()), nullptr)) {
                // Copied before the context is freed, because the context owns the encoded bytes.
                encoded.assign(signer->pbCertEncoded, signer->pbCertEncoded + signer->cbCertEncoded);
                api.freeCertificate(signer);
            }
        }
    }
    api.msgClose(message);
    api.closeStore(store, 0);
    return encoded;
}

// The whole file, read through one handle that nobody may write meanwhile;
// nothing when it cannot be read.
std::optional<std::vector<BYTE>> wholeFile(const std::string& path) {
    const KernelHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file.valid()) return std::nullopt;
    LARGE_INTEGER size{};
    // A manifest of gigabytes is no manifest anyone signed for this program.
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
    // The bound above keeps the size within a DWORD, so the narrowing casts here and in
    // signatureProblem lose nothing.
    std::vector<BYTE> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD done = 0;
    // One read may deliver less than was asked for, so reading goes on until the buffer is full;
    // an end of file before that is a failure. An empty file skips the loop and gives an empty
    // vector, which differs from nullopt.
    while (done < bytes.size()) {
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &read, nullptr) ||
            read == 0)
            return std::nullopt;
        done += read;
    }
    return bytes;
}

}  // namespace

bool runningProgramIsSigned() {
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    // Looks at the headers of the loaded image and tells only that a signature is attached;
    // whether it verifies is not decided here.
    const IMAGE_DATA_DIRECTORY& security = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_SECURITY];
    return security.VirtualAddress != 0 && security.Size != 0;
}

// The result reads backwards: nullopt means that all went well, text is the reason for refusal.
// `verified` is filled only in the first case.
std::optional<std::string> signatureProblem(const std::string& programFile, const std::string& manifest,
                                            const std::string& signature, std::vector<char>& verified) {
    if (!crypt32().complete()) return std::string("the system's crypt32.dll cannot check signatures");
    const std::vector<BYTE> own = programSignerCertificate(programFile);
    if (own.empty()) return std::string("the program's own signer cannot be read");
    const std::optional<std::vector<BYTE>> signatureBytes = wholeFile(signature);
    // A signature file that exists but cannot be read is reported as missing too.
    if (!signatureBytes) return std::string(kSignatureMissing);
    const std::optional<std::vector<BYTE>> content = wholeFile(manifest);
    if (!content) return std::string("Setup.ini cannot be read");

    CRYPT_VERIFY_MESSAGE_PARA para{};
    para.cbSize = sizeof para;
    para.dwMsgAndCertEncodingType = kEncoding;
    // An empty vector may return a null pointer, so an empty manifest is passed as a valid pointer
    // with length 0.
    const BYTE* parts[] = {content->empty() ? reinterpret_cast<const BYTE*>("") : content->data()};
    DWORD partSizes[] = {static_cast<DWORD>(content->size())};
    PCCERT_CONTEXT signer = nullptr;
    if (!crypt32().verifyDetached(&para, 0, signatureBytes->data(), static_cast<DWORD>(signatureBytes->size()), 1,
                                  parts, partSizes, &signer))
        return std::string(kSignatureDoesNotVerify);
    // The sizes are compared first, which keeps std::equal within the signer's bytes. Since the
    // whole encoding must match, a renewed certificate of the same publisher counts as another
    // signer.
    const bool same = signer && signer->cbCertEncoded == own.size() &&
                      std::equal(own.begin(), own.end(), signer->pbCertEncoded);
    if (signer) crypt32().freeCertificate(signer);
    if (!same) return std::string(kSignedByAnother);
    verified.assign(content->begin(), content->end());
    return std::nullopt;
}

std::optional<std::string> Win32Platform::manifestSignatureProblem(const std::string& manifestPath) {
    // An unsigned program has no signer to compare with, so it reports no problem and leaves
    // verifiedManifest_ as it was.
    if (!runningProgramIsSigned()) return std::nullopt;
    std::vector<char> verified;
    std::optional<std::string> why =
        signatureProblem(programFilePath(), manifestPath, folderPartOf(manifestPath) + kManifestSignatureName, verified);
    // From here on the manifest is read from the bytes that were verified:
    // whoever may write to the package's folder could change the file on the
    // disk between this check and Start's reading of the list.
    if (!why) verifiedManifest_ = VerifiedManifest{manifestPath, std::make_shared<const std::vector<char>>(std::move(verified))};
    return why;
}

}  // namespace setup
