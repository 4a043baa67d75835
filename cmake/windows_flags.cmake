# The compile and link flags of every Windows program built here: the product
# and the benchmark floors it is measured against, which must be built alike.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-static -Wl,--gc-sections)
if(CMAKE_BUILD_TYPE STREQUAL "MinSizeRel")
    add_link_options(-s)
    # No type information for every class with virtual functions: nothing
    # asks a class its type at run time, and what is thrown still carries its
    # own, so catching by type works as before.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>)
endif()

# Reproducible output: the same sources give the same bytes in any folder at
# any time. ld stamps a PE file with the link time (and a header checksum over
# it) unless told not to; file names in debug information and in __FILE__
# (assertion texts) are written relative to the source and build folders.
# -Wdate-time warns where __DATE__ or __TIME__ would bring the clock back in.
add_link_options(-Wl,--no-insert-timestamp)
add_compile_options(
    -ffile-prefix-map=${CMAKE_SOURCE_DIR}/=
    -ffile-prefix-map=${CMAKE_BINARY_DIR}/=
    -Wdate-time)
