# Runs the painter twice into fresh folders and fails unless both runs give
# the same bytes: the pictures and the icon must not depend on the clock or on chance.
#   cmake -DPAINTER=<painter> -DWORK_DIR=<scratch folder> -P painttwice.cmake
file(REMOVE_RECURSE ${WORK_DIR})
foreach(run IN ITEMS first second)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${PAINTER} ${WORK_DIR}/${run}/board.jpg ${WORK_DIR}/${run}/baraban
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "painter run ${run} failed: ${result}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${PAINTER} --icons ${WORK_DIR}/${run}/icons 16 48 512
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "icon painter run ${run} failed: ${result}")
  endif()
endforeach()

file(GLOB_RECURSE pictures RELATIVE ${WORK_DIR}/first ${WORK_DIR}/first/*.jpg ${WORK_DIR}/first/*.png)
list(LENGTH pictures count)
if(NOT count EQUAL 20)
  message(FATAL_ERROR "expected 17 pictures and 3 icons, got ${count}: ${pictures}")
endif()
foreach(picture IN LISTS pictures)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/first/${picture} ${WORK_DIR}/second/${picture}
    RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${picture} differs between two runs")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
