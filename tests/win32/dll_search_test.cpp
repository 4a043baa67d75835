// The program runs only where the DLL search can be restricted to the system
// folder: a Windows 7 without its loader update lacks the function.
#include "dll_search.h"

#include <gtest/gtest.h>

namespace {

TEST(DllSearchTest, RestrictsWhereKernel32HasTheFunctionAndRefusesWhereItIsMissing) {
    EXPECT_TRUE(setup::win::restrictDllSearchToSystemFolder());
    // A module without the export stands for an old kernel32.
    EXPECT_FALSE(setup::win::restrictDllSearchToSystemFolder(GetModuleHandleA("ntdll.dll")));
    EXPECT_FALSE(setup::win::restrictDllSearchToSystemFolder(nullptr));
}

}  // namespace
