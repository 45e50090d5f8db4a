# The widget guard: a folder of headers named like every header of Qt Widgets, Qt Gui and
# Qt Print Support (both <QWidget> and <QtWidgets/QWidget>), each of which stops the compiler.
# It comes first on the include path of every core library, so a core unit that includes a
# widget header, directly or through another header, does not compile. With Debian's layout
# every Qt module sits under one include folder, so Qt Core's include path alone would reach
# <QtWidgets/QWidget>; the guard shadows it.
set(KX_CORE_GUARD_DIR ${CMAKE_BINARY_DIR}/core-guard)
set(kx_guarded_modules QtWidgets QtGui QtPrintSupport)

function(kx_write_core_guard)
  get_target_property(core_includes Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  set(qt_root "")
  foreach(inc IN LISTS core_includes)
    if(inc MATCHES "/QtCore$")
      get_filename_component(qt_root ${inc} DIRECTORY)
    endif()
  endforeach()
  if(NOT qt_root)
    message(FATAL_ERROR "The Qt include folder was not found from Qt6::Core")
  endif()
  # Written again when Qt moves or changes version (its headers may have changed).
  set(stamp ${KX_CORE_GUARD_DIR}/.written-for)
  set(written_for_now "${qt_root} ${Qt6Core_VERSION}")
  if(EXISTS ${stamp})
    file(READ ${stamp} written_for)
    if(written_for STREQUAL written_for_now)
      return()
    endif()
  endif()
  file(REMOVE_RECURSE ${KX_CORE_GUARD_DIR})
  foreach(module IN LISTS kx_guarded_modules)
    # A module whose headers are not installed cannot be included either.
    if(NOT IS_DIRECTORY ${qt_root}/${module})
      continue()
    endif()
    file(GLOB headers LIST_DIRECTORIES false RELATIVE ${qt_root}/${module} ${qt_root}/${module}/*)
    foreach(header IN LISTS headers)
      set(text "#error \"a core library includes a widget header: <${header}>\"\n")
      # <QtWidgets> alone names the module's folder here, and no core include path has the
      # file: it does not compile either way.
      if(NOT header IN_LIST kx_guarded_modules)
        file(WRITE ${KX_CORE_GUARD_DIR}/${header} "${text}")
      endif()
      file(WRITE ${KX_CORE_GUARD_DIR}/${module}/${header} "${text}")
    endforeach()
  endforeach()
  file(WRITE ${stamp} "${written_for_now}")
endfunction()
kx_write_core_guard()

function(kx_guard_core target)
  target_include_directories(${target} BEFORE PRIVATE ${KX_CORE_GUARD_DIR})
  set_property(GLOBAL APPEND PROPERTY KX_CORE_TARGETS ${target})
endfunction()

# The guard is known to work: compiled with the include path of a core library (the guard
# first, then everything the library links), a unit that includes a widget header stops with
# the guard's message, in each of the forms a unit can write it and in every core library,
# and a unit that includes only Qt Core compiles.
function(kx_core_guard_tests)
  set(probe_dir ${CMAKE_BINARY_DIR}/core-guard-probes)
  function(kx_core_guard_probe target header)
    string(MAKE_C_IDENTIFIER "${target}_${header}" id)
    set(probe ${probe_dir}/${id}.cpp)
    file(WRITE ${probe} "#include <${header}>\n")
    set(includes "$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>")
    add_test(NAME core_guard_${id}
      COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -fPIC "-I$<JOIN:${includes},;-I>" ${probe}
      COMMAND_EXPAND_LISTS)
    get_filename_component(name ${header} NAME)
    if(NOT header MATCHES "^QtCore/")
      set_tests_properties(core_guard_${id} PROPERTIES
        PASS_REGULAR_EXPRESSION "a core library includes a widget header: <${name}>")
    endif()
  endfunction()
  foreach(header QWidget QtWidgets/QWidget QtWidgets/QtWidgets QtGui/QColor QPainter QtPrintSupport/QPrinter
                 qwidget.h QtCore/QString)
    kx_core_guard_probe(kx_base ${header})
  endforeach()
  get_property(core_targets GLOBAL PROPERTY KX_CORE_TARGETS)
  list(REMOVE_ITEM core_targets kx_base)
  foreach(target IN LISTS core_targets)
    kx_core_guard_probe(${target} QtWidgets/QWidget)
  endforeach()
endfunction()
