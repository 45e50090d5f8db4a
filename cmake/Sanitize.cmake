# The checked build (./run test --sanitize, ./run fuzz): AddressSanitizer and
# UndefinedBehaviorSanitizer on everything, and with clang the fuzz targets, for which all code
# carries libFuzzer's coverage instrumentation.
option(KX_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(KX_SANITIZE)
  set(kx_sanitizers address,undefined)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(KX_FUZZ ON)
    set(kx_instrument ${kx_sanitizers},fuzzer-no-link)
  else()
    set(KX_FUZZ OFF)
    set(kx_instrument ${kx_sanitizers})
  endif()
  # The vptr check reports false alarms where its type look-up cannot run (a test that uses
  # up every file descriptor) and knows nothing of the uninstrumented Qt libraries.
  add_compile_options(-fsanitize=${kx_instrument} -fno-sanitize=vptr -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${kx_sanitizers})
endif()
