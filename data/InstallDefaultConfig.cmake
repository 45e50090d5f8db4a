# Copies the default configuration to TARGET only where none exists: the file beside the
# program is the user's, and a build must never overwrite it.
if(NOT EXISTS "${TARGET}")
  get_filename_component(target_dir "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${target_dir}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
  message(STATUS "Installed the default configuration ${TARGET}")
endif()
