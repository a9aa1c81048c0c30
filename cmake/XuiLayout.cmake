# The build tree mirrors the install layout, so the viewer and the plug-in run from the build
# tree exactly as from an install:
#   <root>/bin                     host programs, the plug-in module and the host libraries
#   <root>/Data                    ZKV3DAppXUI.ini
#   <root>/Data/PublishData/UI     menu folders and the blank button pictures
set(XUI_BIN_DIR ${CMAKE_BINARY_DIR}/bin)
set(XUI_DATA_DIR ${CMAKE_BINARY_DIR}/Data)
set(XUI_UI_DIR ${XUI_DATA_DIR}/PublishData/UI)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${XUI_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${XUI_BIN_DIR})
set(CMAKE_ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
file(MAKE_DIRECTORY ${XUI_BIN_DIR} ${XUI_UI_DIR})

# Installed programs and modules find the host libraries beside them.
set(CMAKE_INSTALL_RPATH "$ORIGIN")
set(CMAKE_BUILD_RPATH "${XUI_BIN_DIR}")
set(XUI_INSTALL_BIN bin)
set(XUI_INSTALL_UI Data/PublishData/UI)
