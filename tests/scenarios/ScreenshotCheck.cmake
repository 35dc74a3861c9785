# Renders the game's window offscreen and checks that a real PNG was written.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${APP} --screenshot ${WORK}/shot.png --frames 30 --size 270x480 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot run failed (${rc}): ${err}")
endif()
file(SIZE ${WORK}/shot.png size)
file(READ ${WORK}/shot.png magic LIMIT 8 HEX)
if(size LESS 1000 OR NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "not a PNG with content: ${size} bytes, header ${magic}")
endif()
# The player is told where the picture went.
if(NOT out STREQUAL "snoutfield: screenshot saved to ${WORK}/shot.png\n")
  message(FATAL_ERROR "the run should say where the PNG went, said: ${out}")
endif()

# A screenshot that cannot be written is a failure (1, not the wrong-command-line 2), said once.
execute_process(COMMAND ${APP} --screenshot ${WORK}/no/such/folder/shot.png --frames 3 --size 135x240
                        --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^Window: cannot write screenshot ${WORK}/no/such/folder/shot.png\n$" OR
   NOT out STREQUAL "")
  message(FATAL_ERROR "an unwritable screenshot: exit ${rc} (expected 1), stdout:\n${out}stderr:\n${err}")
endif()
