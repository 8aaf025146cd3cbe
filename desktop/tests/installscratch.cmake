# Installs the build into a fresh scratch folder, as
# `DESTDIR=<folder> cmake --install <build>` does.
#   cmake -DBUILD_DIR=<build> -DDESTDIR=<scratch folder> -P installscratch.cmake
file(REMOVE_RECURSE ${DESTDIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${DESTDIR} ${CMAKE_COMMAND} --install ${BUILD_DIR}
  OUTPUT_QUIET
  COMMAND_ERROR_IS_FATAL ANY)
