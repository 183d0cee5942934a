# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build when VILLAGE_SANITIZE is on.
# Targets that host a JVM opt out with village_no_sanitize(): the JVM's own signal handling and
# memory tricks clash with ASan.
if(VILLAGE_SANITIZE)
  set(VILLAGE_SANITIZE_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${VILLAGE_SANITIZE_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()

function(village_no_sanitize target)
  if(VILLAGE_SANITIZE)
    target_compile_options(${target} PRIVATE -fno-sanitize=all)
    target_link_options(${target} PRIVATE -fno-sanitize=all)
  endif()
endfunction()
