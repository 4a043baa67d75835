# The program's entry and its own definitions of parts of the runtime (the
# standard library's error helpers, the runtime's thread calls, the string's
# members): left out where another program builds the window's sources, since
# a test program links more of the library, which brings its own.
set(SETUP_PROGRAM_ONLY_SOURCES "/(setup_main|standard_library_errors|runtime_thread_calls|string_members)\\.cpp$")
