/*
 * Decides whether the manifest's signature verifies over its bytes and comes from the signer of
 * the program itself. The program's signer is taken from its certificate table, the manifest's
 * from the CMS structure in the signature file, and the two certificates are compared as DER
 * bytes. An absent certificate is carried as an empty string up to the final comparison, which
 * refuses it.
 */
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/pkcs7.h>
#include <openssl/x509.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "manifest_signature.h"
#include "manifest_signature_role.h"

namespace setupcheck {

namespace {

template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
using Pkcs7 = std::unique_ptr<PKCS7, Freed<PKCS7, PKCS7_free>>;
using Cms = std::unique_ptr<CMS_ContentInfo, Freed<CMS_ContentInfo, CMS_ContentInfo_free>>;
using Bio = std::unique_ptr<BIO, Freed<BIO, BIO_free_all>>;

std::optional<std::string> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The DER of a certificate; "" when it cannot be encoded.
std::string encoded(X509* certificate) {
    // With a null pointer passed in, OpenSSL allocates the buffer itself, and it must go back
    // through OPENSSL_free.
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    if (length <= 0) return "";
    std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

// The Authenticode signer's certificate: the table's first entry
// (WIN_CERTIFICATE: length, revision, type, then PKCS#7 SignedData).
std::string programSigner(const std::string& table) {
    // The entry's header takes 4 + 2 + 2 = 8 bytes, so a table of 8 bytes or fewer has no
    // signature in it.
    if (table.size() <= 8) return "";
    const auto* der = reinterpret_cast<const unsigned char*>(table.data() + 8);
    // The parser stops where the DER structure ends, so padding or further entries after it do no
    // harm.
    const Pkcs7 signed_(d2i_PKCS7(nullptr, &der, static_cast<long>(table.size() - 8)));
    if (!signed_) return "";
    STACK_OF(X509)* signers = PKCS7_get0_signers(signed_.get(), nullptr, 0);
    if (!signers) return "";
    const std::string certificate = sk_X509_num(signers) > 0 ? encoded(sk_X509_value(signers, 0)) : "";
    // Frees only the stack: the certificates in it belong to signed_, which is why the DER copy is
    // made before that goes.
    sk_X509_free(signers);
    return certificate;
}

}  // namespace

std::optional<std::string> manifestSignatureProblem(const std::string& certificateTable,
                                                    const std::filesystem::path& manifest,
                                                    const std::filesystem::path& signature) {
    const std::string own = programSigner(certificateTable);
    const std::optional<std::string> p7s = fileBytes(signature);
    if (!p7s) return std::string(setup::kSignatureMissing);
    const std::optional<std::string> content = fileBytes(manifest);
    if (!content) return std::string("Setup.ini cannot be read");
    const auto* der = reinterpret_cast<const unsigned char*>(p7s->data());
    const Cms cms(d2i_CMS_ContentInfo(nullptr, &der, static_cast<long>(p7s->size())));
    // The BIO reads straight from content without copying, so content must outlive it. CMS_BINARY
    // below keeps line ends from being translated, which would change the bytes being verified.
    const Bio data(BIO_new_mem_buf(content->data(), static_cast<int>(content->size())));
    // The signer's chain is Authenticode's business: what counts here is that
    // the bytes are signed and by whom.
    if (!cms || !data ||
        CMS_verify(cms.get(), nullptr, nullptr, data.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) != 1)
        return std::string(setup::kSignatureDoesNotVerify);
    // The signers are known only after a successful CMS_verify, so this cannot move above it.
    STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
    const std::string signer = signers && sk_X509_num(signers) > 0 ? encoded(sk_X509_value(signers, 0)) : "";
    sk_X509_free(signers);
    // Without the test for an empty string, a program with no signer and a signature with no
    // readable certificate would compare as equal.
    if (own.empty() || signer != own) return std::string(setup::kSignedByAnother);
    return std::nullopt;
}

}  // namespace setupcheck
