// Converts arbitrary text with textToInteger and compares the value, or the
// error and its message, with the plain reference conversion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "reference_rules.h"
#include "setup_error.h"
#include "text_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every valid number is a few dozen characters after its spaces; longer
    // inputs only slow the reference's regex down.
    if (size > 256) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = reference::integer(text);
    try {
        const std::int32_t value = setup::textToInteger(text);
        if (!expected || *expected != value) std::abort();
    } catch (const setup::SetupError& error) {
        if (expected) std::abort();
        // what() is a C string: a NUL byte in the text ends the message there.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (std::string(error.what()) != message.c_str()) std::abort();
    }
    return 0;
}
