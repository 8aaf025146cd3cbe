# Builds the Debian package into a scratch folder and fails unless lintian
# finds neither an error nor a warning in it, and its control fields say
# what a game's package should.
#   cmake -DCPACK=<cpack> -DLINTIAN=<lintian> -DDPKG_DEB=<dpkg-deb> -DDPKG=<dpkg>
#         -DXCB_PLUGIN=<Qt's libqxcb.so> -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder>
#         -P lintpackage.cmake
file(REMOVE_RECURSE ${WORK_DIR})
execute_process(
  COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "cpack failed:\n${output}")
endif()
file(GLOB packages ${WORK_DIR}/wheelword_*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package, got: ${packages}")
endif()

execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${packages} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "lintian reports errors or warnings")
endif()

execute_process(COMMAND ${DPKG_DEB} --field ${packages} Section Depends Recommends
  OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
# The package that holds Qt's X11 platform plugin on this system, such as
# "libqt6gui6:amd64: /usr/lib/.../libqxcb.so".
execute_process(COMMAND ${DPKG} -S ${XCB_PLUGIN} OUTPUT_VARIABLE owner COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "[:,].*" "" xcbPackage "${owner}")
# Depends: what dpkg-shlibdeps found (the Qt libraries among them, the X11
# plugin's package too) and the fonts, and no tie to one Qt release: the
# game uses Qt's public interfaces alone. Wayland's plugin is recommended.
foreach(expected IN ITEMS "Section: games" "Depends: [^\n]*fonts-liberation2" "Depends: [^\n]*libqt6widgets6"
                          "Depends: [^\n]*libjpeg62-turbo" "Depends: [^\n]*${xcbPackage}[ ,\n]"
                          "Recommends: qt6-wayland\n")
  if(NOT "${fields}\n" MATCHES "${expected}")
    message(FATAL_ERROR "the control fields lack \"${expected}\":\n${fields}")
  endif()
endforeach()
if(fields MATCHES "qt6-base-abi")
  message(FATAL_ERROR "the package is tied to one Qt release:\n${fields}")
endif()
if(fields MATCHES "qt6-qpa-plugins")
  message(FATAL_ERROR "qt6-qpa-plugins holds neither the X11 nor the Wayland plugin:\n${fields}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
