# One static library per subsystem folder: every .cpp of the folder is a source,
# so adding a unit needs no edit of a shared list.
function(kx_subsystem_library name dir)
  cmake_parse_arguments(KX "" "" "PUBLIC_LIBS;PRIVATE_LIBS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  foreach(ex IN LISTS KX_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${ex}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${dir})
  target_link_libraries(${name} PUBLIC ${KX_PUBLIC_LIBS} PRIVATE ${KX_PRIVATE_LIBS})
endfunction()
