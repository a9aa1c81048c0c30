# The editor's two dialogs (choose a menu, set an action's parameter) and what they share.
# A library of their own, so they build and are tested apart from the editor window.
add_library(xui_editor_dialogs STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ActionParameterDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ActionParameterTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDlgChooseAction.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDlgChooseAction.ui
  ${CMAKE_CURRENT_LIST_DIR}/CDlgChooseMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CDlgChooseMenu.ui
)
set_target_properties(xui_editor_dialogs PROPERTIES AUTOMOC ON AUTOUIC ON)
# The dialogs hold their forms by value, so whoever includes a dialog's header needs the form's
# generated header too.
target_include_directories(xui_editor_dialogs PUBLIC
  ${CMAKE_CURRENT_BINARY_DIR}/xui_editor_dialogs_autogen/include)
target_link_libraries(xui_editor_dialogs PUBLIC xui_actions xui_menudata xui_core xui_qtdesktop
  Qt6::Widgets)
