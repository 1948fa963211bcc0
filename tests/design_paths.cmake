# Fails when docs/DESIGN.md or its picture (docs/design.dot) names a file
# or folder that does not exist: a path with a folder must exist as
# written (a `*` in it matches as a glob), a bare file name somewhere in
# the tree. Also fails when docs/design.svg is not what dot (Graphviz) draws
# from docs/design.dot.
#   cmake -DROOT=<source tree> -DDOT=dot -P design_paths.cmake
file(READ ${ROOT}/docs/DESIGN.md page)
file(READ ${ROOT}/docs/design.dot picture)
set(names "")
# The page names paths in backquotes.
string(REGEX MATCHALL "`[^`\n]+`" quoted "${page}")
foreach(q IN LISTS quoted)
  string(REGEX REPLACE "^`(.*)`$" "\\1" q "${q}")
  if(q MATCHES "^[A-Za-z0-9_./*-]+$" AND (q MATCHES "/" OR q MATCHES
      "\\.(cpp|h|c|S|cmake|md|dot|svg|sh|py|def|in)$"))
    list(APPEND names "${q}")
  endif()
endforeach()
# The picture names its folders in cluster labels and its files in node labels.
string(REGEX MATCHALL "label=\"[^\"]*\"" labels "${picture}")
foreach(l IN LISTS labels)
  string(REPLACE "\\n" " " l "${l}")  # dot's line breaks
  string(REGEX MATCHALL "[A-Za-z0-9_./]+\\.(cpp|h)|src/[a-z]+" found "${l}")
  list(APPEND names ${found})
endforeach()
list(REMOVE_DUPLICATES names)

set(missing "")
foreach(name IN LISTS names)
  if(name MATCHES "/")
    string(REGEX REPLACE "/$" "" path "${name}")
    file(GLOB hits ${ROOT}/${path})
  else()
    set(hits "")
    foreach(folder src tests tools include cmake docs scripts bench bindings examples)
      file(GLOB_RECURSE in_folder ${ROOT}/${folder}/${name})
      list(APPEND hits ${in_folder})
    endforeach()
    if(EXISTS ${ROOT}/${name})
      list(APPEND hits ${ROOT}/${name})
    endif()
  endif()
  if(NOT hits)
    list(APPEND missing "${name}")
  endif()
endforeach()
list(LENGTH names checked)
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "docs/DESIGN.md or docs/design.dot names what does not exist:\n  ${missing}")
endif()
message("design_paths: the ${checked} paths the page and its picture name exist")

if(NOT DOT)
  message(FATAL_ERROR "comparing docs/design.svg with its source needs Graphviz's dot: "
    "run scripts/setup-debian.sh, then configure again")
endif()
execute_process(COMMAND ${DOT} -Tsvg ${ROOT}/docs/design.dot OUTPUT_VARIABLE drawn
  RESULT_VARIABLE rc)
file(READ ${ROOT}/docs/design.svg committed)
if(NOT rc EQUAL 0 OR NOT drawn STREQUAL committed)
  message(FATAL_ERROR "docs/design.svg is not what dot draws from docs/design.dot: "
    "dot -Tsvg docs/design.dot -o docs/design.svg")
endif()
