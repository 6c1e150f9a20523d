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
