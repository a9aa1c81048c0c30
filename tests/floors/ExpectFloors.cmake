# Runs the floors check on one tree and judges its verdict.
#   -DCHECK=<check_floors>  -DROOT=<tree>  -DQT_WIDGETS=<QtWidgets header folder>
#   -DFAULT=<regex>  empty: the tree must pass; else the check must fail with a matching line
execute_process(COMMAND ${CHECK} ${ROOT} --qt-widgets ${QT_WIDGETS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if("${FAULT}" STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused a sound tree (exit ${rc})")
  endif()
elseif(NOT rc EQUAL 1)
  message(FATAL_ERROR "the check gave exit ${rc} on a tree with a fault, not 1")
elseif(NOT out MATCHES "${FAULT}")
  message(FATAL_ERROR "the check failed (exit ${rc}) without the line \"${FAULT}\"")
endif()
