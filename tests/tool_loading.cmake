# Runs a tool beside a decoy: a DLL of the driver's file name that is no
# driver lies in the tool's own folder, the real driver in another. The
# tool must load exactly the file named, a bare name or a relative path
# taken from the current folder, and print the full path of the module it
# loaded; with no driver named, joymon takes the one in its own folder.
#   cmake -DWINE=wine -DTOOL=joycheck.exe -DDRIVER=joydrv32.dll
#         -DDECOY=winmm.dll -DWORK=<scratch folder> -P tool_loading.cmake
cmake_minimum_required(VERSION 3.25)  # lists keep their empty elements
get_filename_component(tool ${TOOL} NAME_WE)
get_filename_component(name ${DRIVER} NAME)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/app ${WORK}/real)
file(COPY_FILE ${TOOL} ${WORK}/app/${tool}.exe)
file(COPY_FILE ${DECOY} ${WORK}/app/${name})
file(COPY_FILE ${DRIVER} ${WORK}/real/${name})

# The Windows path Wine gives a file of this machine: its Z: drive is /.
function(windows_path out path)
  string(REPLACE "/" "\\" path "Z:${path}")
  set(${out} "${path}" PARENT_SCOPE)
endfunction()
windows_path(real ${WORK}/real/${name})
windows_path(decoy ${WORK}/app/${name})

set(once "")
if(tool STREQUAL "joymon")
  set(once --once)
endif()

# folder run from | driver argument ("-" for none) | file it must load
set(cases
  "real|./${name}|${real}"
  "real|${name}|${real}"
  "|real/${name}|${real}")
if(tool STREQUAL "joymon")
  list(APPEND cases "real|-|${decoy}")
endif()

foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 folder)
  list(GET c 1 arg)
  list(GET c 2 want)
  if(arg STREQUAL "-")
    set(arg "")
  endif()
  execute_process(COMMAND ${WINE} ${WORK}/app/${tool}.exe ${once} ${arg}
    WORKING_DIRECTORY ${WORK}/${folder}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  set(run "${tool} ${arg} from '${folder}'")
  string(FIND "${all}" "${tool}: ${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${run} did not name ${want} as loaded:\n${all}")
  endif()
  if("${want}" STREQUAL "${real}")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${run} failed on the real driver (exit ${rc}):\n${all}")
    endif()
  elseif(NOT rc EQUAL 2 OR NOT err MATCHES "not a driver of this interface")
    message(FATAL_ERROR "${run} took the decoy for a driver (exit ${rc}):\n${all}")
  endif()
endforeach()
