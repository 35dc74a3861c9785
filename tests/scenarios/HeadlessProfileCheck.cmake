# The headless mode and the player's profile:
# - without --data-dir it plays on a temporary profile and leaves HOME (and the temporary folder)
#   as it found them;
# - without --seed it takes a new seed each run, prints it on every line, and the printed seed
#   plays the same matches again;
# - a save that fails stops the run with exit status 3 and one line on stderr;
# - a profile that is there but cannot be read is never replaced, and one that does not read is kept
#   aside in one line on stderr.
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

# A profile that is there but whose bytes cannot be read is never replaced: the run stops before any
# match with one line naming the file and the cause, and leaves the file as it was.
#   a folder where the profile goes (it holds a file);
#   a profile its reader may not open (mode 000). Root opens any file, so as root the run goes as
#   the user nobody, whom the mode stops, in a folder anyone may write to.
function(expect_left_alone dir cause)
  execute_process(COMMAND ${ARGN} ${APP} --headless --matches 3 --seed 1 --data-dir ${dir}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  string(REGEX MATCHALL "\"match\"" matches "${out}")
  list(LENGTH matches nmatches)
  if(NOT rc EQUAL 3 OR NOT nmatches EQUAL 0 OR NOT err MATCHES
     "^Save: could not read [^\n]*/user.dat: ${cause}; it is left as it is and nothing is saved this run\n$")
    message(FATAL_ERROR "an unreadable profile (${cause}): exit ${rc} (expected 3) after ${nmatches} matches, stderr:\n${err}")
  endif()
  file(GLOB beside ${dir}/user.dat?*)
  if(beside)
    message(FATAL_ERROR "an unreadable profile (${cause}) has files beside it: ${beside}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK}/noprofile)
file(WRITE ${WORK}/noprofile/user.dat/inside "x")
expect_left_alone(${WORK}/noprofile "not a regular file")
if(NOT EXISTS ${WORK}/noprofile/user.dat/inside)
  message(FATAL_ERROR "the folder where the profile goes was changed")
endif()

file(REMOVE_RECURSE ${WORK}/saved ${WORK}/locked)
run_headless(ignored --matches 1 --seed 1 --data-dir ${WORK}/saved)
file(MAKE_DIRECTORY ${WORK}/locked)
file(COPY_FILE ${WORK}/saved/user.dat ${WORK}/locked/user.dat)
file(READ ${WORK}/locked/user.dat original HEX)
execute_process(COMMAND chmod 000 ${WORK}/locked/user.dat COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND chmod 777 ${WORK}/locked COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
set(as_reader)
if(uid STREQUAL "0")
  set(as_reader setpriv --reuid=65534 --regid=65534 --clear-groups)
endif()
expect_left_alone(${WORK}/locked "Permission denied" ${as_reader})
file(READ ${WORK}/locked/user.dat after HEX)
if(NOT after STREQUAL original)
  message(FATAL_ERROR "the profile that could not be opened was changed")
endif()

# Launches with another key and back again: each finds the last one's profile unreadable, says in
# one line where its bytes are kept and plays on, and the first profile's bytes stay in the folder.
file(REMOVE_RECURSE ${WORK}/keys)
run_headless(ignored --matches 1 --seed 1 --data-dir ${WORK}/keys)
file(READ ${WORK}/keys/user.dat first HEX)
# Each launch plays one more match, so each leaves a profile of its own.
set(n 0)
foreach(key "another key of exactly 32 bytes." "" "another key of exactly 32 bytes." "")
  math(EXPR n "${n} + 1")
  if(key STREQUAL "")
    set(env --unset=SNOUT_PROFILE_KEY)
  else()
    set(env "SNOUT_PROFILE_KEY=${key}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} ${APP} --headless --matches ${n} --seed 1 --data-dir ${WORK}/keys
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT err MATCHES
     "^Save: could not read [^\n]*/user.dat \\(bad padding or wrong key\\); a copy is kept as [^\n]*/user.dat.bak-[0-9TZ-]+; playing on a new profile[^\n]*\n$")
    message(FATAL_ERROR "a launch with another key: exit ${rc} (expected 0), stderr:\n${err}")
  endif()
endforeach()
file(GLOB copies ${WORK}/keys/user.dat.bak-*)
list(LENGTH copies ncopies)
set(found FALSE)
foreach(copy IN LISTS copies)
  file(READ ${copy} bytes HEX)
  if(bytes STREQUAL first)
    set(found TRUE)
  endif()
endforeach()
if(NOT ncopies EQUAL 4 OR NOT found)
  message(FATAL_ERROR "after four launches switching keys: ${ncopies} copies (expected 4), the first profile kept: ${found}")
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

# A profile that reads but can no longer be saved (the folder is closed to the player who runs the
# game): every save of the match's loop fails alike, the run stops after that match's line, and
# the failure is told once however many saves the loop tried. As root, whom no folder mode stops,
# the run goes as the user nobody.
file(REMOVE_RECURSE ${WORK}/closed)
run_headless(ignored --matches 1 --seed 1 --data-dir ${WORK}/closed)
file(GLOB closed_files ${WORK}/closed/*)
execute_process(COMMAND chmod 644 ${closed_files} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND chmod 555 ${WORK}/closed COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${as_reader} ${APP} --headless --matches 3 --seed 1 --data-dir ${WORK}/closed
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
execute_process(COMMAND chmod 755 ${WORK}/closed)
string(REGEX MATCHALL "Save: could not write" writes "${err}")
list(LENGTH writes nwrites)
string(REGEX MATCHALL "\"match\"" matches "${out}")
list(LENGTH matches nmatches)
if(NOT rc EQUAL 3 OR NOT nwrites EQUAL 1 OR NOT nmatches EQUAL 1)
  message(FATAL_ERROR "a profile that stopped saving: exit ${rc} (expected 3) after ${nmatches} matches, ${nwrites} write failures told (expected 1), stderr:\n${err}")
endif()
