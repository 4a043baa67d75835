#include "entry_rules.h"

#include "text_rules.h"

namespace setup {

bool isPlainName(const std::string& name) {
    return isAcceptedEntry(name) && !isBlank(name) && nextSeparator(name) == std::string::npos && !isDotsOnly(name);
}

}  // namespace setup
