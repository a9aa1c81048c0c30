# Two viewers on one host root at once, as two users of one install: one switches the road
# labels 100 times, the other every other label 101 times, through the plug-in's label switch
# (which writes bin/Config.ini). Five runs; after each both last values are in the file.
#   -DVIEWER=path  the program (the plug-in module lies beside it)
#   -DROOT=dir     the throw-away host root, made again for each run
#   -DDATA=dir     the build tree's Data folder
#   -DCONFIG=file  the demo's Config.ini
get_filename_component(bin "${VIEWER}" DIRECTORY)
set(sweep "${ROOT}/sweep.script")
set(other "${ROOT}/other.script")
foreach(run RANGE 1 5)
  file(REMOVE_RECURSE "${ROOT}")
  file(MAKE_DIRECTORY "${ROOT}/bin")
  file(COPY "${DATA}" DESTINATION "${ROOT}")
  foreach(f zkv3d-viewer libZKV3DAppXUI.so)
    file(CREATE_LINK "${bin}/${f}" "${ROOT}/bin/${f}" COPY_ON_ERROR)
  endforeach()
  file(COPY "${CONFIG}" DESTINATION "${ROOT}/bin")
  string(REPEAT "send 0xb0000014 XUI_LabelSwitch,扫略标注\n" 100 a)
  string(REPEAT "send 0xb0000014 XUI_LabelSwitch,其他标注\n" 101 b)
  file(WRITE "${sweep}" "${a}quit\n")
  file(WRITE "${other}" "${b}quit\n")
  # Both at once; each writes its log to a file of its own.
  execute_process(
    COMMAND sh -c "\"$0\" --offscreen --script \"$1\" >\"$3/sweep.log\" 2>&1 & first=$!; \"$0\" --offscreen --script \"$2\" >\"$3/other.log\" 2>&1; second=$?; wait $first; exit $(( $? | second ))"
            "${ROOT}/bin/zkv3d-viewer" "${sweep}" "${other}" "${ROOT}"
    RESULT_VARIABLE rc TIMEOUT 240)
  if(NOT rc EQUAL 0)
    file(READ "${ROOT}/sweep.log" la)
    file(READ "${ROOT}/other.log" lb)
    message(FATAL_ERROR "run ${run}: a viewer failed (${rc})\n--- sweep\n${la}\n--- other\n${lb}")
  endif()
  file(READ "${ROOT}/bin/Config.ini" text)
  # Flipped 100 times from 1, and 101 times from 1.
  if(NOT text MATCHES "ShowSweepLabel=1\r?\n" OR NOT text MATCHES "ShowOtherLabel=0\r?\n")
    message(FATAL_ERROR "run ${run}: a change was lost; Config.ini holds:\n${text}")
  endif()
endforeach()
