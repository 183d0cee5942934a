# Warning set for our own targets (not for third-party headers). VILLAGE_WERROR turns every
# warning into an error (the ci preset sets it).
option(VILLAGE_WERROR "Treat warnings of our own targets as errors" OFF)

function(village_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter
                         $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
                         $<$<BOOL:${VILLAGE_WERROR}>:-Werror>)
endfunction()
