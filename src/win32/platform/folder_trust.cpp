#include "folder_trust.h"

#include <sddl.h>

#include <memory>
#include <vector>

namespace setup {
namespace {

// A SID written as text, in a buffer of its own; empty when it cannot be made.
std::vector<BYTE> sidFromText(const char* text) {
    PSID sid = nullptr;
    if (!ConvertStringSidToSidA(text, &sid)) return {};
    const std::unique_ptr<void, decltype(&LocalFree)> owned(sid, &LocalFree);
    const BYTE* bytes = static_cast<const BYTE*>(sid);
    return std::vector<BYTE>(bytes, bytes + GetLengthSid(sid));
}

// Administrators, SYSTEM and the account that installs Windows' own files.
const std::vector<std::vector<BYTE>>& trustedAccounts() {
    static const std::vector<std::vector<BYTE>> accounts = {
        sidFromText("S-1-5-32-544"),
        sidFromText("S-1-5-18"),
        sidFromText("S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464"),
    };
    return accounts;
}

bool isTrusted(PSID sid, PSID runningAccount) {
    if (sid == nullptr || !IsValidSid(sid)) return false;
    if (runningAccount != nullptr && EqualSid(sid, runningAccount)) return true;
    for (const std::vector<BYTE>& trusted : trustedAccounts())
        if (!trusted.empty() && EqualSid(sid, const_cast<BYTE*>(trusted.data()))) return true;
    return false;
}

// The account an allowing entry names; null for the kinds that carry object
// types before it (never used on files, so not read).
PSID allowedAccount(const ACE_HEADER* header) {
    switch (header->AceType) {
    case ACCESS_ALLOWED_ACE_TYPE:
        return const_cast<DWORD*>(&reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->SidStart);
    case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
        return const_cast<DWORD*>(&reinterpret_cast<const ACCESS_ALLOWED_CALLBACK_ACE*>(header)->SidStart);
    default:
        return nullptr;
    }
}

bool isAllowing(BYTE type) {
    return type == ACCESS_ALLOWED_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_ACE_TYPE ||
           type == ACCESS_ALLOWED_OBJECT_ACE_TYPE || type == ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE;
}

}  // namespace

bool onlyTrustedCanChange(PSECURITY_DESCRIPTOR descriptor, PSID runningAccount, FolderPlace place) {
    const DWORD changeRights = place == FolderPlace::DriveRoot ? kRootChangeRights : kFolderChangeRights;
    if (descriptor == nullptr || !IsValidSecurityDescriptor(descriptor)) return false;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE;
    if (!GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted) || !isTrusted(owner, runningAccount))
        return false;
    BOOL present = FALSE, defaulted = FALSE;
    PACL list = nullptr;
    if (!GetSecurityDescriptorDacl(descriptor, &present, &list, &defaulted) || !present || list == nullptr)
        return false;
    ACL_SIZE_INFORMATION size{};
    if (!GetAclInformation(list, &size, sizeof size, AclSizeInformation)) return false;
    for (DWORD i = 0; i < size.AceCount; ++i) {
        void* entry = nullptr;
        if (!GetAce(list, i, &entry)) return false;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (!isAllowing(header->AceType) || (header->AceFlags & INHERIT_ONLY_ACE) != 0) continue;
        // Every allowing kind keeps its rights right after the header.
        const ACCESS_MASK rights = reinterpret_cast<const ACCESS_ALLOWED_ACE*>(header)->Mask;
        if ((rights & changeRights) != 0 && !isTrusted(allowedAccount(header), runningAccount)) return false;
    }
    return true;
}

}  // namespace setup
