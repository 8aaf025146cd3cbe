# Builds the Debian package into a scratch folder and fails unless lintian
# finds neither an error nor a warning in it, and its control fields say
# what a game's package should.
#   cmake -DCPACK=<cpack> -DLINTIAN=<lintian> -DDPKG_DEB=<dpkg-deb>
#         -DBUILD_DIR=<build> -DWORK_DIR=<scratch folder> -P lintpackage.cmake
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

execute_process(COMMAND ${DPKG_DEB} --field ${packages} Section Depends
  OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
# Depends: what dpkg-shlibdeps found (the Qt libraries among them), the fonts,
# and the one Qt release whose private interfaces the window uses.
foreach(expected IN ITEMS "Section: games" "fonts-liberation2" "libqt6widgets6" "libjpeg62-turbo" "qt6-base-abi (= ")
  string(FIND "${fields}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the control fields lack \"${expected}\":\n${fields}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
