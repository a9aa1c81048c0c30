cmake_minimum_required(VERSION 3.25)
# Two demo runs give the same screenshots, byte for byte, although a run between them switched
# the road labels off, which writes ShowSweepLabel=0 into the host root's Config.ini, and the
# host's own copy of the demo's menu went away (as the editor's delete does): the demo runs on a
# throw-away copy of the demo as shipped, and its camera on the script's own clock.
#   -DVIEWER=path  -DROOT=dir (the host root of the three runs)  -DOUT=dir  -DHERE=dir (scripts)
file(REMOVE_RECURSE "${OUT}")
function(viewer_run)
  execute_process(COMMAND ${CMAKE_COMMAND} -DVIEWER=${VIEWER} -DROOT=${ROOT} ${ARGN}
                          -P ${HERE}/RunViewer.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "a run failed:\n${out}\n${err}")
  endif()
endfunction()

viewer_run("-DARGS=--demo|--offscreen|--output|${OUT}/first")
get_filename_component(tree "${VIEWER}" DIRECTORY)
get_filename_component(tree "${tree}" DIRECTORY)
viewer_run(-DKEEPROOT=1
  "-DARGS=${tree}/Data/Examples/district/district.zkproj|--offscreen|--script|${HERE}/scripts/switch_labels.script|--output|${OUT}/labels"
  -DEXPECT=${HERE}/scripts/switch_labels.expect)
file(STRINGS "${ROOT}/bin/Config.ini" settings)
if(NOT "ShowSweepLabel=0" IN_LIST settings)
  message(FATAL_ERROR "the label switch left the host's Config.ini as it was: ${settings}")
endif()
set(host_menu "${ROOT}/Data/PublishData/UI/小区导航")
if(NOT EXISTS "${host_menu}")
  message(FATAL_ERROR "the host root has no menu ${host_menu} to take away")
endif()
file(REMOVE_RECURSE "${host_menu}")
viewer_run(-DKEEPROOT=1 "-DARGS=--demo|--offscreen|--output|${OUT}/second")

file(GLOB first RELATIVE "${OUT}/first" "${OUT}/first/*.png")
file(GLOB second RELATIVE "${OUT}/second" "${OUT}/second/*.png")
list(LENGTH first count)
if(count LESS 5 OR NOT first STREQUAL second)
  message(FATAL_ERROR "the demos wrote different screenshots: ${first} and ${second}")
endif()
foreach(png ${first})
  file(READ "${OUT}/first/${png}" a HEX)
  file(READ "${OUT}/second/${png}" b HEX)
  if(NOT a STREQUAL b)
    message(FATAL_ERROR "${png} differs between two demo runs")
  endif()
endforeach()
