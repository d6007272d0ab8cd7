# Warnings for our own targets (outside headers come in as system headers).
add_library(nestora_warnings INTERFACE)
target_compile_options(nestora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 at -O2 and above reports -Wrestrict inside libstdc++'s std::string (char_traits
# copy) for plain string concatenations: a known false positive of that compiler (GCC PR
# 105329). Only there, and only where it optimises, is it silenced.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(nestora_warnings INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(NESTORA_WERROR)
  target_compile_options(nestora_warnings INTERFACE -Werror)
endif()
