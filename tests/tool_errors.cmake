# Runs a tool on what users give it by mistake and checks that it says in
# one line what is wrong, in words, with exit code 2; that --help shows the
# usage and the exit codes with exit code 0; and that joycheck, given a DLL
# that is no driver, fails the names group and skips the others.
#   cmake -DWINE=wine -DTOOL=joymon.exe -DNOT_DRIVER=winmm.dll
#         -DOTHER_ABI=<a DLL of the other architecture> -DBITS=32 -DOTHER_BITS=64
#         -DNEEDS_HELPER=<a DLL whose import lies elsewhere>
#         -DEXPORT_COUNT=<the number of exports of the interface>
#         -DWORK=<scratch folder> -P tool_errors.cmake
cmake_minimum_required(VERSION 3.25)  # lists keep their empty elements
get_filename_component(tool ${TOOL} NAME_WE)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/notes.dll "these are notes, not a DLL\n")
set(other ${OTHER_BITS})

# arguments ("," between them) | exit code | what the output must match
set(cases
  "notes.dll|2|^${tool}: cannot load Z:[^\n]*notes.dll: it is not a Windows DLL\n$"
  "${OTHER_ABI}|2|: a ${other}-bit DLL cannot be loaded by this ${BITS}-bit program: use the ${other}-bit ${tool}.exe, which lies beside the ${other}-bit driver \\(in the win${other} package, or in build/win${other}/bin of a build\\)\n$"
  "--bogus|2|^${tool}: unknown option --bogus \\(${tool} --help shows the usage\\)\n$"
  "a.dll,b.dll|2|^${tool}: one driver at a time, not both a.dll and b.dll [^\n]*\n$"
  "--help|0|^usage: ${tool} .*Exit codes: 0 "
  "${NEEDS_HELPER}|2|^${tool}: cannot load Z:[^\n]*needs_helper.dll: a DLL it needs was not found: missing_helper.dll\n$")
if(tool STREQUAL "joymon")
  list(APPEND cases
    "${NOT_DRIVER}|2|^joymon: Z:[^\n]*: not a driver of this interface: ${EXPORT_COUNT} of the ${EXPORT_COUNT} exports missing \\(first: stdtitre\\)\n$"
    "--once,--count,2|2|^joymon: --once and --count cannot be used together [^\n]*\n$"
    "--count,0|2|^joymon: --count needs a whole number of refreshes of at least 1, not '0' [^\n]*\n$"
    "--help|0|\nkeys: 0-3 ")
else()
  list(APPEND cases
    "|2|^joycheck: no driver named [^\n]*\n$"
    "${NOT_DRIVER}|1|\nnames +FAIL [^\n]*\n +not a driver of this interface: ${EXPORT_COUNT} of the ${EXPORT_COUNT} exports missing"
    "${NOT_DRIVER}|1|\nsummary: 0 of 11 groups passed, 1 failed, 10 skipped\n$")
endif()

foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 args)
  list(GET c 1 want_rc)
  list(GET c 2 want)
  string(REPLACE "," ";" args "${args}")
  execute_process(COMMAND ${WINE} ${TOOL} ${args} WORKING_DIRECTORY ${WORK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  if(NOT rc EQUAL want_rc OR NOT all MATCHES "${want}")
    message(FATAL_ERROR "${tool} ${args}: exit ${rc}, expected ${want_rc} and '${want}':\n${all}")
  endif()
  # Every group but names says it was skipped, none that it passed.
  if(tool STREQUAL "joycheck" AND rc EQUAL 1)
    string(REGEX MATCHALL "\n[a-z -]+ +skipped +not run: [^\n]+" skipped "${all}")
    list(LENGTH skipped n)
    if(NOT n EQUAL 10 OR all MATCHES " ok ")
      message(FATAL_ERROR "joycheck ran groups on a DLL that is no driver:\n${all}")
    endif()
  endif()
endforeach()
