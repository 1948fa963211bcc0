# Writes the bindings from the table and compares each with the committed
# one in bindings/; on a difference it says how to bring them up to date.
#   cmake -DGENERATOR=export_reference -DCOMMITTED=bindings -DOUT=<dir> -P ...
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${GENERATOR} --bindings ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "export_reference --bindings failed (${status})")
endif()
foreach(file joydrv.pas joydrv.py joydrv.bas)
  file(READ ${OUT}/${file} written)
  file(READ ${COMMITTED}/${file} committed)
  if(NOT written STREQUAL committed)
    message(FATAL_ERROR "${COMMITTED}/${file} differs from the export table; write the "
      "bindings again with\n  cmake --build --preset host --target generated_files")
  endif()
endforeach()
message(STATUS "the bindings match the export table")
