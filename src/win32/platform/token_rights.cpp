/*
 * Judges a process by two facts in its token, the elevation flag and the integrity level. Both
 * public checks open the token through the same helper, but lean opposite ways when something
 * cannot be read: another process then does not count as a plain user's, while this one counts as
 * elevated.
 */
#include "token_rights.h"

#include <vector>

#include "kernel_handle.h"

namespace setup {
namespace {

// The token of the process, opened to be read; empty where that is refused.
KernelHandle tokenOf(HANDLE process) {
    HANDLE opened = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &opened)) return {};
    return KernelHandle(opened);
}

bool readElevation(HANDLE token, bool& elevated) {
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size)) return false;
    elevated = elevation.TokenIsElevated != 0;
    return true;
}

// The last sub-authority of the token's integrity label: its level.
bool readIntegrity(HANDLE token, DWORD& rid) {
    DWORD size = 0;
    // Expected to fail: with no buffer it only reports the size needed, as the label ends in a SID
    // of variable length.
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size == 0) return false;
    std::vector<BYTE> buffer(size);
    if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) return false;
    const PSID label = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(buffer.data())->Label.Sid;
    if (label == nullptr || !IsValidSid(label) || *GetSidSubAuthorityCount(label) == 0) return false;
    // For S-1-16-8192 the count is 1, so index 0 gives 8192, the medium level.
    rid = *GetSidSubAuthority(label, *GetSidSubAuthorityCount(label) - 1);
    return true;
}

}  // namespace

bool isPlainUsersStanding(bool elevated, DWORD integrityRid) {
    return !elevated && integrityRid <= SECURITY_MANDATORY_MEDIUM_RID;
}

bool processRunsAsPlainUser(DWORD processId) {
    if (processId == 0) return false;
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return false;
    const KernelHandle token = tokenOf(process.get());
    // Both start at the values that refuse, and && stops at the first failed read.
    bool elevated = true;
    DWORD integrity = SECURITY_MANDATORY_SYSTEM_RID;
    return token.valid() && readElevation(token.get(), elevated) && readIntegrity(token.get(), integrity) &&
           isPlainUsersStanding(elevated, integrity);
}

bool processRunsElevated() {
    const KernelHandle token = tokenOf(GetCurrentProcess());
    bool elevated = true;
    return !token.valid() || !readElevation(token.get(), elevated) || elevated;
}

}  // namespace setup
