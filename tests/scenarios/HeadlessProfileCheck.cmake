# The headless mode and the player's profile:
# - without --data-dir it plays on a temporary profile and leaves HOME (and the temporary folder)
#   as it found them;
# - without --seed it takes a new seed each run, prints it on every line, and the printed seed
#   plays the same matches again;
# - a save that fails stops the run with exit status 3 and one line on stderr.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/tmp)

function(run_headless out_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=XDG_DATA_HOME HOME=${WORK}/home TMPDIR=${WORK}/tmp
                          ${APP} --headless ${ARGN}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "headless run ${ARGN} failed (${rc}): ${err}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "a good headless run writes nothing to stderr, got:\n${err}")
  endif()
  set(${out_var} "${out}" PARENT_SCOPE)
endfunction()

# Every line's seed, checked to be one and the same.
function(seed_of out_var text)
  string(STRIP "${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(seed "")
  foreach(line IN LISTS lines)
    string(JSON s GET "${line}" seed)
    if(seed STREQUAL "")
      set(seed ${s})
    elseif(NOT s STREQUAL seed)
      message(FATAL_ERROR "lines of one run carry different seeds: ${seed} and ${s}")
    endif()
  endforeach()
  if(seed STREQUAL "")
    message(FATAL_ERROR "no seed in:\n${text}")
  endif()
  set(${out_var} ${seed} PARENT_SCOPE)
endfunction()

run_headless(first --matches 2)
run_headless(second --matches 2)
file(GLOB_RECURSE left LIST_DIRECTORIES true ${WORK}/home/* ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the headless runs left files behind: ${left}")
endif()

seed_of(seed_a "${first}")
seed_of(seed_b "${second}")
if(seed_a STREQUAL seed_b)
  message(FATAL_ERROR "two runs without --seed took the same seed ${seed_a}")
endif()
run_headless(again_a --matches 2 --seed ${seed_a})
run_headless(again_b --matches 2 --seed=${seed_b})
if(NOT again_a STREQUAL first OR NOT again_b STREQUAL second)
  message(FATAL_ERROR "a printed seed did not repeat its run:\n${first}\n---\n${again_a}")
endif()

# A storage folder that cannot exist (a file stands where it should be): the first save (the
# privacy choices', at launch) fails, and the run stops before any match.
file(WRITE ${WORK}/blocker "x")
execute_process(COMMAND ${APP} --headless --matches 3 --seed 1 --data-dir ${WORK}/blocker/sub
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks nbreaks)
string(REGEX MATCHALL "\"match\"" matches "${out}")
list(LENGTH matches nmatches)
if(NOT rc EQUAL 3 OR NOT nbreaks EQUAL 1 OR NOT err MATCHES "could not write .*persistentDataPlayer.dat" OR NOT nmatches EQUAL 0)
  message(FATAL_ERROR "a failing save: exit ${rc} (expected 3) after ${nmatches} matches, stderr:\n${err}")
endif()

# A folder that takes the privacy choices but not the profile (a folder with a file in it stands
# where the profile goes, so it is neither read nor replaced): the launch says the profile could not
# be read, every save of the first match fails alike and is told once, however many saves that
# match's loop tried, and the run stops after that match's line.
file(REMOVE_RECURSE ${WORK}/noprofile)
file(WRITE ${WORK}/noprofile/user.dat/inside "x")
execute_process(COMMAND ${APP} --headless --matches 3 --seed 1 --data-dir ${WORK}/noprofile
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\"match\"" matches "${out}")
list(LENGTH matches nmatches)
if(NOT rc EQUAL 3 OR NOT nmatches EQUAL 1 OR NOT err MATCHES
   "^Save: could not read [^\n]*/user.dat: not a regular file\nSave: could not write [^\n]*/user.dat: Is a directory\n$")
  message(FATAL_ERROR "a failing profile save: exit ${rc} (expected 3) after ${nmatches} matches, stderr:\n${err}")
endif()

# Event logs that cannot be written do not stop a run; each says so once.
file(REMOVE_RECURSE ${WORK}/events)
file(MAKE_DIRECTORY ${WORK}/events/analytics.jsonl ${WORK}/events/attribution.jsonl)
execute_process(COMMAND ${APP} --headless --matches 2 --seed 1 --data-dir ${WORK}/events
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n" breaks "${err}")
list(LENGTH breaks nbreaks)
if(NOT rc EQUAL 0 OR NOT nbreaks EQUAL 2 OR NOT err MATCHES "Analytics: could not write" OR
   NOT err MATCHES "Attribution: could not write")
  message(FATAL_ERROR "unwritable event logs: exit ${rc} (expected 0), stderr:\n${err}")
endif()
