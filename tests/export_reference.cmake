# Writes the export reference from the table and compares it with the
# committed docs/EXPORTS.md; on a difference it says how to bring the file
# up to date.
#   cmake -DGENERATOR=export_reference -DCOMMITTED=docs/EXPORTS.md -DOUT=EXPORTS.md -P ...
execute_process(COMMAND ${GENERATOR} --markdown ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "export_reference failed (${status})")
endif()
file(READ ${OUT} written)
file(READ ${COMMITTED} committed)
if(NOT written STREQUAL committed)
  message(FATAL_ERROR "${COMMITTED} differs from the export table; write it again with\n"
    "  cmake --build --preset host --target generated_files")
endif()
message(STATUS "${COMMITTED} matches the export table")
