# One place for the compile settings every target of the project shares.
add_library(zelt_settings INTERFACE)
target_compile_definitions(zelt_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_USE_QSTRINGBUILDER
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_DISABLE_DEPRECATED_BEFORE=0x050F00
  ZELT_VERSION="${PROJECT_VERSION}"
  ZELT_DATA_SEED_DIR="${ZELT_DATA_SEED_DIR}"
  ZELT_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/resources/data"
  ZELT_BUILD_DATA_DIR="${PROJECT_BINARY_DIR}/data")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(zelt_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow=local
    -Wnon-virtual-dtor -Woverloaded-virtual)
  if(ZELT_WERROR)
    target_compile_options(zelt_settings INTERFACE -Werror)
  endif()
  if(ZELT_SANITIZE)
    target_compile_options(zelt_settings INTERFACE -fsanitize=address,undefined
      -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(zelt_settings INTERFACE -fsanitize=address,undefined)
  endif()
elseif(MSVC)
  target_compile_options(zelt_settings INTERFACE /W4 /utf-8)
  if(ZELT_WERROR)
    target_compile_options(zelt_settings INTERFACE /WX)
  endif()
endif()
