# Runs the picture fuzzer for a bounded number of runs, from the seed corpus,
# into a fresh scratch corpus; fails on anything the fuzzer reports.
#   cmake -DFUZZER=<fuzzer> -DSEEDS=<seed folder> -DWORK_DIR=<scratch> -DRUNS=<n> -DDICT=<dictionary> -P boundedrun.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/corpus)
file(GLOB seeds ${SEEDS}/*)
list(LENGTH seeds seedCount)
if(seedCount LESS 10)
  message(FATAL_ERROR "the seed corpus ${SEEDS} holds only ${seedCount} files")
endif()
execute_process(
  COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=8192 -entropic_scale_per_exec_time=1 -timeout=30 -rss_limit_mb=2048 -dict=${DICT}
          -artifact_prefix=${WORK_DIR}/ -print_final_stats=1
          ${WORK_DIR}/corpus ${SEEDS}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(GLOB artifacts ${WORK_DIR}/crash-* ${WORK_DIR}/leak-* ${WORK_DIR}/timeout-* ${WORK_DIR}/oom-*)
  message(FATAL_ERROR "the picture fuzzer failed (${result}); what it found: ${artifacts}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
