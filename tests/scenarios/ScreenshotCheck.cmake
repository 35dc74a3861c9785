# Renders the game's window offscreen and checks the pictures by their pixels (PROBE, the
# snout_screenshot_probe program): the first launch's consent window, then, once a headless match
# has answered the consent and played the tutorial in another folder, the home screen over the
# arena and a match under way from that one.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Under AddressSanitizer the leak checker's thread scan trips over a dynamic TLS block of Mesa's
# llvmpipe threads once the arena has been drawn (a crash in the checker, not in the game), so the
# runs leave dynamic TLS out of the scan, as the window tests do; other options still apply.
if(DEFINED ENV{ASAN_OPTIONS} AND NOT "$ENV{ASAN_OPTIONS}" STREQUAL "")
  set(ENV{ASAN_OPTIONS} "$ENV{ASAN_OPTIONS}:intercept_tls_get_addr=0")
else()
  set(ENV{ASAN_OPTIONS} "intercept_tls_get_addr=0")
endif()

# Shoots p_png after p_frames frames from the storage folder p_data with the extra arguments given,
# and checks it is a PNG.
function(shoot p_data p_png p_frames)
  execute_process(COMMAND ${APP} --screenshot ${WORK}/${p_png} --frames ${p_frames} --size 270x480
                          --data-dir ${WORK}/${p_data} --seed 1 ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "screenshot run for ${p_png} failed (${rc}): ${err}")
  endif()
  file(SIZE ${WORK}/${p_png} size)
  file(READ ${WORK}/${p_png} magic LIMIT 8 HEX)
  if(size LESS 1000 OR NOT magic STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${p_png} is not a PNG with content: ${size} bytes, header ${magic}")
  endif()
  # The player is told where the picture went.
  if(NOT out STREQUAL "snoutfield: screenshot saved to ${WORK}/${p_png}\n")
    message(FATAL_ERROR "the run should say where the PNG went, said: ${out}")
  endif()
endfunction()

# Every failed probe is reported before the check fails, so one run names every missing piece.
set(failed "")
function(probe p_screen p_png)
  execute_process(COMMAND ${PROBE} ${p_screen} ${WORK}/${p_png} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(SEND_ERROR "${err}")
    set(failed "${failed} ${p_png}" PARENT_SCOPE)
  endif()
endfunction()

shoot(first consent.png 30)
probe(consent consent.png)

execute_process(COMMAND ${APP} --headless --matches 1 --seed 1 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the headless tutorial failed (${rc}): ${err}")
endif()
shoot(data home.png 30)
probe(home home.png)
shoot(data match.png 120 --demo)
probe(match match.png)

if(failed)
  message(FATAL_ERROR "the pictures in ${WORK} miss what their screens show:${failed}")
endif()

# A screenshot that cannot be written is a failure (1, not the wrong-command-line 2), said once.
execute_process(COMMAND ${APP} --screenshot ${WORK}/no/such/folder/shot.png --frames 3 --size 135x240
                        --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "^Window: cannot write screenshot ${WORK}/no/such/folder/shot.png\n$" OR
   NOT out STREQUAL "")
  message(FATAL_ERROR "an unwritable screenshot: exit ${rc} (expected 1), stdout:\n${out}stderr:\n${err}")
endif()
