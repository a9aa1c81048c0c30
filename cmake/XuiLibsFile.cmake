# xui_libs_of(out dir name): the link libraries of the program <name>, named in <dir>/<name>.libs
# (one line, separated by blanks). A program without its .libs file stops the configuration.
function(xui_libs_of out dir name)
  if(NOT EXISTS ${dir}/${name}.libs)
    message(FATAL_ERROR "${dir}/${name}.cpp has no ${name}.libs beside it naming its libraries")
  endif()
  file(READ ${dir}/${name}.libs libs)
  string(STRIP "${libs}" libs)
  separate_arguments(libs)
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
