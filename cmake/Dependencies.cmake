# Imported targets for the C libraries we use, so that every target links
# them by one name.

find_path(FIREBIRD_INCLUDE_DIR firebird/Interface.h REQUIRED)
find_library(FIREBIRD_LIBRARY fbclient REQUIRED)
add_library(vantiro::fbclient UNKNOWN IMPORTED)
set_target_properties(vantiro::fbclient PROPERTIES
  IMPORTED_LOCATION ${FIREBIRD_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${FIREBIRD_INCLUDE_DIR})

find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
add_library(vantiro::zint UNKNOWN IMPORTED)
set_target_properties(vantiro::zint PROPERTIES
  IMPORTED_LOCATION ${ZINT_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${ZINT_INCLUDE_DIR})

pkg_check_modules(XLSXWRITER REQUIRED IMPORTED_TARGET xlsxwriter)
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
add_library(vantiro::xlsxwriter ALIAS PkgConfig::XLSXWRITER)
add_library(vantiro::sodium ALIAS PkgConfig::SODIUM)
add_library(vantiro::zip ALIAS PkgConfig::LIBZIP)

# The X keyboard extension (Caps Lock), where X11 is there; the target sees
# VANTIRO_HAVE_X11 as 1 or 0.
find_package(X11)
function(vantiro_use_x11 target)
  if(X11_FOUND)
    target_compile_definitions(${target} PRIVATE VANTIRO_HAVE_X11=1)
    target_link_libraries(${target} PRIVATE X11::X11)
  else()
    target_compile_definitions(${target} PRIVATE VANTIRO_HAVE_X11=0)
  endif()
endfunction()
