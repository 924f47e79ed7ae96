# The game's pictures, named once for the build, the install, the program, the picture drawer and the tests.

# The seat pictures, in the order of the role codes (honest, krevel, commissar) and then the eliminated seat's.
set(KREVEL_SEAT_PICTURES Peace.bmp Krevel.bmp Sherif.bmp Smert.bmp)
# The sizes of the application icon's PNGs, in pixels, under pictures/icons/hicolor/.
set(KREVEL_ICON_SIZES 16 24 32 48 64 128 256)

# The same lists for C++, in the header assets.h of the build folder's include/.
list(TRANSFORM KREVEL_SEAT_PICTURES REPLACE "(.+)" "\"\\1\"" OUTPUT_VARIABLE krevel_quoted_pictures)
list(JOIN krevel_quoted_pictures ", " KREVEL_SEAT_PICTURES_CXX)
list(LENGTH KREVEL_SEAT_PICTURES KREVEL_SEAT_PICTURE_COUNT)
list(JOIN KREVEL_ICON_SIZES ", " KREVEL_ICON_SIZES_CXX)
list(LENGTH KREVEL_ICON_SIZES KREVEL_ICON_SIZE_COUNT)
configure_file(${CMAKE_CURRENT_LIST_DIR}/assets.h.in ${PROJECT_BINARY_DIR}/include/assets.h @ONLY)
add_library(krevel_assets INTERFACE)
target_include_directories(krevel_assets INTERFACE ${PROJECT_BINARY_DIR}/include)
