# Two games on one storage folder: while a window holds it, a second headless run is refused with
# exit status 4 and one line on stderr, writing nothing there (the first's log keeps its lines),
# and a second window shows the card and exits 4 too. Once the first is killed, its lock file is
# still there but blocks nobody.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)

# The first game: a window on a fresh profile, waiting at the privacy questions.
execute_process(COMMAND sh -c "\"$0\" --data-dir \"$1\" --size 135x240 >/dev/null 2>&1 & echo $!" ${APP} ${data}
                OUTPUT_VARIABLE first OUTPUT_STRIP_TRAILING_WHITESPACE)
macro(fail text)
  execute_process(COMMAND kill -9 ${first})
  message(FATAL_ERROR "${text}")
endmacro()
# It holds the lock before it opens its log.
foreach(i RANGE 300)
  if(EXISTS ${data}/snoutfield.log)
    file(READ ${data}/snoutfield.log log_before)
    if(NOT log_before STREQUAL "")
      break()
    endif()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
if(log_before STREQUAL "")
  fail("the first game never wrote its log")
endif()
# Its first frames keep the shaders it linked in gl-programs (where the driver hands out program
# binaries): wait for that, so the folder's list below is the first game's whole.
foreach(i RANGE 50)
  if(EXISTS ${data}/gl-programs)
    break()
  endif()
  execute_process(COMMAND sleep 0.1)
endforeach()
file(GLOB files_before RELATIVE ${data} ${data}/*)

execute_process(COMMAND ${APP} --headless --matches 1 --seed 1 --data-dir ${data}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks nbreaks)
if(NOT rc EQUAL 4 OR NOT out STREQUAL "" OR NOT nbreaks EQUAL 1 OR
   NOT err MATCHES "^snoutfield: Snoutfield is already running with the storage folder ${data}; ")
  fail("a second headless run: exit ${rc} (expected 4), stdout:\n${out}\nstderr:\n${err}")
endif()

execute_process(COMMAND ${APP} --screenshot ${WORK}/busy.png --frames 20 --size 270x480 --data-dir ${data}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 4 OR NOT EXISTS ${WORK}/busy.png OR NOT err MATCHES "Storage: Snoutfield is already running")
  fail("a second window: exit ${rc} (expected 4), stderr:\n${err}")
endif()

file(GLOB files_after RELATIVE ${data} ${data}/*)
file(READ ${data}/snoutfield.log log_after)
string(FIND "${log_after}" "${log_before}" kept)
if(NOT files_after STREQUAL files_before OR NOT kept EQUAL 0)
  fail("the refused runs touched the first game's folder: ${files_before} -> ${files_after}\n${log_after}")
endif()

# Killed, the first game cannot clean up: its lock file stays and must not block.
execute_process(COMMAND kill -9 ${first})
execute_process(COMMAND sh -c "while kill -0 $0 2>/dev/null; do sleep 0.05; done" ${first})
if(NOT EXISTS ${data}/snoutfield.lock)
  message(FATAL_ERROR "the first game left no lock file behind")
endif()
execute_process(COMMAND ${APP} --headless --matches 1 --seed 1 --data-dir ${data}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT out MATCHES "\"match\":1")
  message(FATAL_ERROR "a run after the killed one: exit ${rc}, stderr:\n${err}")
endif()
