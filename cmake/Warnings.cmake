# Warnings for our own targets (outside headers come in as system headers).
add_library(nestora_warnings INTERFACE)
target_compile_options(nestora_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  -Wno-unused-parameter -Wno-missing-field-initializers)
if(NESTORA_WERROR)
  target_compile_options(nestora_warnings INTERFACE -Werror)
endif()
