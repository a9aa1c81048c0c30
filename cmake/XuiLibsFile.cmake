# xui_libs_of(out dir name): the link libraries of the program <name>, named in <dir>/<name>.libs
# (one line, separated by blanks); xui_core when there is no such file.
function(xui_libs_of out dir name)
  set(libs xui_core)
  if(EXISTS ${dir}/${name}.libs)
    file(READ ${dir}/${name}.libs libs)
    string(STRIP "${libs}" libs)
    separate_arguments(libs)
  endif()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
