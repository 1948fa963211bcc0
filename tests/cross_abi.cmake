# Runs abi_results on the 32-bit and on the 64-bit driver, each program
# beside its own joystick test double, and fails unless both wrote the same
# lines: every export with every edge argument under the four rounding
# modes gives a 64-bit host what it gives a 32-bit one, bit for bit.
#   cmake -DWINE=wine -DPROGRAM32=... -DDRIVER32=... -DPROGRAM64=... -DDRIVER64=...
#         -DOUT=folder -P cross_abi.cmake
foreach(bits 32 64)
  if(NOT EXISTS "${PROGRAM${bits}}")
    message(FATAL_ERROR "${PROGRAM${bits}} is missing: build the win32 preset before the win64 one")
  endif()
  get_filename_component(dir "${PROGRAM${bits}}" DIRECTORY)
  execute_process(COMMAND ${WINE} ${PROGRAM${bits}} ${DRIVER${bits}} ${OUT}/results${bits}.txt
    WORKING_DIRECTORY ${dir} RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE errors)
  message(STATUS "${bits}-bit: ${said}")
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "abi_results (${bits}-bit) failed (${status}): ${errors}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/results32.txt ${OUT}/results64.txt
  RESULT_VARIABLE differ)
if(differ)
  execute_process(COMMAND diff ${OUT}/results32.txt ${OUT}/results64.txt OUTPUT_VARIABLE lines)
  string(SUBSTRING "${lines}" 0 3000 first)
  message(FATAL_ERROR "the 64-bit driver answers otherwise than the 32-bit one:\n${first}")
endif()
message(STATUS "both drivers gave the same results")
