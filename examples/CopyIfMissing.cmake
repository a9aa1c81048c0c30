# cmake -DSOURCE=a -DTARGET=b -P CopyIfMissing.cmake: copies a to b unless b exists.
if(NOT EXISTS "${TARGET}")
  get_filename_component(dir "${TARGET}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
