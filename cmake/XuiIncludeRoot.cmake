# xui_include_root(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>): <target> (and, with PUBLIC or
# INTERFACE, whatever links it) includes the headers of <folder>, a path below the source root,
# spelled from the root: "menudata/CMenuData.h", "tests/support/FakeHost.h". Nothing else of the
# tree comes with it: the include directory is a folder of the build tree that holds a single link,
# <folder> -> the source folder. So a library sees the headers of the libraries it links and no
# others, and an include of a floor it does not link fails to compile.
function(xui_include_root target scope folder)
  if(NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "xui_include_root(${target}): there is no folder ${folder}")
  endif()
  string(REPLACE "/" "_" key "${folder}")
  set(root ${CMAKE_BINARY_DIR}/include-roots/${key})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC RESULT failed)
  if(failed)
    message(FATAL_ERROR "cannot link ${root}/${folder} to ${CMAKE_SOURCE_DIR}/${folder}: ${failed}")
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# xui_include_own_folder(<folder>): every library <folder>/CMakeLists.txt defines includes the
# headers of <folder> (PUBLIC, so what links it does too).
function(xui_include_own_folder folder)
  get_property(targets DIRECTORY ${CMAKE_SOURCE_DIR}/${folder} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      xui_include_root(${target} INTERFACE ${folder})
    elseif(type MATCHES "_LIBRARY$")
      xui_include_root(${target} PUBLIC ${folder})
    endif()
  endforeach()
endfunction()
