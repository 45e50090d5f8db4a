# One static library per folder: every .cpp of the folder is a source, so adding a unit needs
# no edit of a shared list. A subsystem is two such libraries: its core (CORE: models,
# workflows, files and codecs on Qt Core, Qt Network and Qt SerialPort, compiled against the
# widget guard, so that a widget header does not compile there) in src/<subsystem>, and its
# user interface (pages, dialogs, widgets, painting and printing) in src/<subsystem>/ui.
function(kx_subsystem_library name dir)
  cmake_parse_arguments(KX "CORE" "" "PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  foreach(ex IN LISTS KX_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${KX_PUBLIC_LIBS} PRIVATE ${KX_PRIVATE_LIBS})
  if(KX_CORE)
    kx_guard_core(${name})
  endif()
endfunction()

# The user-interface library of the subsystem whose CMakeLists.txt calls it, in src/<subsystem>/ui;
# none in a build without widgets.
macro(kx_subsystem_ui)
  if(KX_WIDGETS)
    add_subdirectory(ui)
  endif()
endmacro()
