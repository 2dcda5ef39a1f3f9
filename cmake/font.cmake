# Compiles the 8x16 code page 437 console font of Debian's console-data package into the program.
set(QUILLMARK_FONT_FILE "/usr/share/consolefonts/default8x16.psf.gz" CACHE FILEPATH "8x16 PSF1 console font (gzip)")
if(NOT EXISTS "${QUILLMARK_FONT_FILE}")
  message(FATAL_ERROR "The 8x16 font ${QUILLMARK_FONT_FILE} is missing: install the Debian package console-data "
                      "(apt-get install console-data), or point QUILLMARK_FONT_FILE at default8x16.psf.gz.")
endif()
find_program(QUILLMARK_GZIP gzip REQUIRED)
set(QUILLMARK_FONT_SOURCE "${CMAKE_BINARY_DIR}/generated/font_data.cpp")
add_custom_command(
  OUTPUT "${QUILLMARK_FONT_SOURCE}"
  COMMAND ${CMAKE_COMMAND} -DGZIP=${QUILLMARK_GZIP} -DINPUT=${QUILLMARK_FONT_FILE} -DOUTPUT=${QUILLMARK_FONT_SOURCE}
          -P "${CMAKE_SOURCE_DIR}/cmake/psf_to_cpp.cmake"
  DEPENDS "${QUILLMARK_FONT_FILE}" "${CMAKE_SOURCE_DIR}/cmake/psf_to_cpp.cmake"
  COMMENT "Compiling the 8x16 console font"
  VERBATIM)
