# Runs joycheck on a driver with planted faults (one per check group) and
# fails unless it exits non-zero, fails exactly the groups that cover them,
# names each faulty export, and passes the groups no fault touches.
# With ONE_CONVENTION (64-bit Windows, where every family is called alike)
# the stdcall name that removes nothing is no fault, and the conventions
# group must pass.
#   cmake -DWINE=wine -DJOYCHECK=joycheck.exe -DDRIVER=joybad32.dll
#         [-DONE_CONVENTION=ON] -P ...
execute_process(COMMAND ${WINE} ${JOYCHECK} ${DRIVER}
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
message("${out}${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "joycheck passed a driver with planted faults")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/joycheck_fault_rows.cmake)
set(faults "")
set(untouched "pointer forms" "outputs")
foreach(row IN LISTS JOYCHECK_FAULT_ROWS)
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 group)
  list(GET row 3 detail)
  if(ONE_CONVENTION AND group STREQUAL "conventions")
    list(APPEND untouched "conventions")
  else()
    list(APPEND faults "${group}|${detail}")
  endif()
endforeach()
foreach(f IN LISTS faults)
  string(REPLACE "|" ";" f "${f}")
  list(GET f 0 group)
  list(GET f 1 detail)
  if(NOT out MATCHES "\n${group} +FAIL")
    message(FATAL_ERROR "joycheck did not fail the group '${group}'")
  endif()
  string(FIND "${out}" "${detail}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "joycheck did not name '${detail}' in its failures")
  endif()
endforeach()
foreach(group IN LISTS untouched)
  if(NOT out MATCHES "\n${group} +ok")
    message(FATAL_ERROR "joycheck failed the group '${group}', which no fault touches")
  endif()
endforeach()
