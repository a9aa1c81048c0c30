# Fails unless the module's dynamic symbol table defines ZKV3DAPPEntryPoint and nothing else of
# ours. Run as: cmake -DNM=<nm> -DMODULE=<libZKV3DAppXUI.so> -P CheckExports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] (.+)$")
    set(name ${CMAKE_MATCH_1})
    # The linker's own section markers are no symbols of ours.
    if(NOT name MATCHES "^(_init|_fini|_edata|_end|__bss_start)$")
      list(APPEND names ${name})
    endif()
  endif()
endforeach()
if(NOT names STREQUAL "ZKV3DAPPEntryPoint")
  message(FATAL_ERROR "the module exports: ${names}")
endif()
