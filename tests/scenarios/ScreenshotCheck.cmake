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
