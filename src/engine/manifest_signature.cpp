/*
 * Sets a short reason into the refusal message; the reasons carry no full stop because
 * manifestNotSignedMessage puts them in parentheses in mid-sentence.
 */
#include "manifest_signature_role.h"

namespace setup {

const char* const kSignatureMissing = "Setup.ini.p7s is missing or cannot be read";
const char* const kSignatureDoesNotVerify = "its signature does not verify over its bytes";
const char* const kSignedByAnother = "it is signed with another certificate";

std::string manifestNotSignedMessage(const std::string& why) {
    return "Setup.ini is not signed by the program's publisher (" + why +
           "). Nothing was loaded from it: obtain the package again from its publisher.";
}

}  // namespace setup
