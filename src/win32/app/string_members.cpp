// libstdc++ keeps the string's out-of-line members in one object file, built
// for speed, and the linker keeps every function of an object it takes that
// has unwind information (it keeps all unwind tables whole), so one call to
// any of them brings all of them in (about 32 KB). Instantiated here, built
// for size like the rest of the program, they take about 20 KB, and the
// library's object is not taken at all.
#include <string>

template class std::basic_string<char>;
// The concatenations the library's object also holds.
template std::string std::operator+(const char*, const std::string&);
template std::string std::operator+(char, const std::string&);
template std::string std::operator+(const std::string&, const std::string&);
