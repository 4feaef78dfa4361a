# cmake -DMANIFEST=<build>/layer-includes.cmake -P CheckLayerIncludes.cmake
# (also included by the configure step with MANIFEST set)
#
# Every quoted include of every source and header of a layer must name a file of that layer or
# of a layer it links, directly or through others. The include roots already keep a wrong-way
# include from compiling; this check closes what they cannot see: an include resolved next to
# the including file. An include with a ".." segment leaves the file's folder and is refused
# outright: it would reach any folder of the tree, whatever the layers allow.
#
# The manifest sets QL_SRC (the folder the include paths start from), QL_LAYERS, and per layer
# QL_<layer>_DIRS (its folders, relative to QL_SRC), QL_<layer>_ALLOWED (itself and every layer
# below it that it links) and QL_<layer>_FILES (absolute paths).
include(${MANIFEST})

# Folder -> layer, longest folder first, so core/rules belongs to the rules and not to core.
set(_owners)
foreach(layer ${QL_LAYERS})
  foreach(d ${QL_${layer}_DIRS})
    string(LENGTH "${d}" n)
    math(EXPR key "10000 - ${n}")
    list(APPEND _owners "${key}|${d}|${layer}")
  endforeach()
endforeach()
list(SORT _owners)

set(_errors)
foreach(layer ${QL_LAYERS})
  foreach(file ${QL_${layer}_FILES})
    file(STRINGS ${file} _lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    get_filename_component(_dir ${file} DIRECTORY)
    file(RELATIVE_PATH _shown ${QL_SRC} ${file})
    foreach(line ${_lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" inc "${line}")
      if(inc MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND _errors "${_shown}: \"${inc}\" leaves its folder (relative includes may not go up)")
        continue()
      endif()
      if(EXISTS ${_dir}/${inc})
        set(_target ${_dir}/${inc})
      elseif(EXISTS ${QL_SRC}/${inc})
        set(_target ${QL_SRC}/${inc})
      else()
        continue()  # not a file of this tree: a library's header or a generated one
      endif()
      file(RELATIVE_PATH _rel ${QL_SRC} ${_target})
      set(_owner)
      foreach(o ${_owners})
        string(REPLACE "|" ";" _parts "${o}")
        list(GET _parts 1 _d)
        if(_rel MATCHES "^${_d}/")
          list(GET _parts 2 _owner)
          break()
        endif()
      endforeach()
      if(NOT _owner)
        continue()  # a layer another build makes (the web backend), included only there
      endif()
      list(FIND QL_${layer}_ALLOWED ${_owner} _at)
      if(_at EQUAL -1)
        list(APPEND _errors "${_shown}: \"${inc}\" belongs to ${_owner}, which ${layer} does not link")
      endif()
    endforeach()
  endforeach()
endforeach()

if(_errors)
  list(JOIN _errors "\n  " _text)
  message(FATAL_ERROR "Includes outside their layer's reach:\n  ${_text}")
endif()
