# Links a host built for the other architecture against this build's import
# library, once by the library's path and once by -L/-l, and checks that
# each link fails saying which library the host needs.
#   cmake -DCC=<the other architecture's compiler> -DSOURCE=<host.c>
#         -DINCLUDE=<include dir> -DLIBRARY=<import library> -DOUT=<dir>
#         -DBY_PATH=<text> -DBY_SEARCH=<text> -P wrong_library.cmake
get_filename_component(dir ${LIBRARY} DIRECTORY)
get_filename_component(file ${LIBRARY} NAME)
string(REGEX REPLACE "^lib(.*)\\.dll\\.a$" "\\1" name ${file})
file(MAKE_DIRECTORY ${OUT})

set(failures "")
foreach(way path search)
  if(way STREQUAL "path")
    set(library ${LIBRARY})
    set(expected "${BY_PATH}")
  else()
    set(library -L${dir} -l${name})
    set(expected "${BY_SEARCH}")
  endif()
  execute_process(COMMAND ${CC} -I${INCLUDE} ${SOURCE} ${library} -o ${OUT}/host_${way}.exe
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message("${CC} ... ${library}:\n${out}")
  string(FIND "${out}" "${expected}" at)
  if(rc EQUAL 0)
    string(APPEND failures "linked by ${way} although the library is for the other architecture\n")
  elseif(at EQUAL -1)
    string(APPEND failures "linked by ${way}: the linker did not say \"${expected}\"\n")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
