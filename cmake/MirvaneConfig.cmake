# One interface target that every target of ours links: language level, warnings, Qt strictness.
add_library(mirvane_config INTERFACE)
target_compile_features(mirvane_config INTERFACE cxx_std_20)
target_compile_options(mirvane_config INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
if(MIRVANE_WERROR)
  target_compile_options(mirvane_config INTERFACE -Werror)
endif()
target_compile_definitions(mirvane_config INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_USE_QSTRINGBUILDER)
# QT_NO_CONTEXTLESS_CONNECT only exists from Qt 6.7 on.
if(Qt6_VERSION VERSION_GREATER_EQUAL 6.7)
  target_compile_definitions(mirvane_config INTERFACE QT_NO_CONTEXTLESS_CONNECT)
endif()
if(MIRVANE_SANITIZE)
  target_compile_options(mirvane_config INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(mirvane_config INTERFACE -fsanitize=address,undefined)
endif()
if(MIRVANE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz targets need clang: configure with CXX=clang++")
  endif()
  target_compile_options(mirvane_config INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                  -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(mirvane_config INTERFACE -fsanitize=address,undefined)
endif()
# The hardening Debian builds its own packages with (dpkg-buildflags): the checked forms of the buffer
# functions where the optimiser knows the sizes (so not at -O0, where glibc refuses them), and a
# relocation table that is resolved at start and then read-only. The sanitizers bring their own.
if(NOT MIRVANE_SANITIZE AND NOT MIRVANE_FUZZ)
  target_compile_definitions(mirvane_config INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  target_link_options(mirvane_config INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
