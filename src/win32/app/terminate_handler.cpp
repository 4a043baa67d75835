// The runtime's default terminate handler prints the exception's demangled
// type name to the standard error stream, which a windowed program does not
// have, and it brings the whole C++ name demangler into the program file
// (about 60 KB). This definition replaces it: the program simply aborts. Every
// window procedure catches what its handlers throw, so nothing reaches here in
// normal running.
#include <cstdlib>

namespace __gnu_cxx {

void __verbose_terminate_handler() { std::abort(); }

}  // namespace __gnu_cxx
