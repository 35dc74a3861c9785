# Runs the program with command lines a player might type and checks each one's exit status and
# its one line on stderr. Nothing that would be ignored or contradict another option gets through.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# Each case: arguments separated by "|", the exit status, and a regular expression for stderr
# (or for stdout when the status is 0).
set(cases
  "--help@0@--data-dir DIR"
  "-h@0@Usage: snoutfield"
  "--version@0@^snoutfield [0-9]+\\.[0-9]+"
  "-v@0@^snoutfield [0-9]+\\.[0-9]+"
  "--headless|--matches=1|--seed=4|--data-dir=${WORK}/eq@0@\"seed\":4"
  "--screenshot|x.png|--headless@2@--screenshot has no effect with --headless"
  "--headless|--size|540x960@2@--size has no effect with --headless"
  "--headless|--demo@2@--demo has no effect with --headless"
  "--headless|--admin@2@--admin has no effect with --headless"
  "--admin=on@2@--admin takes no value"
  "--headless|--frames|3@2@--frames has no effect with --headless"
  "--matches|3@2@--matches needs --headless"
  "--frames|3@2@--frames needs --screenshot"
  "--safe-area|0,0,64,64@2@--safe-area needs --layout-dump"
  "--layout-dump|${WORK}/dump|--headless@2@--headless has no effect with --layout-dump"
  "--layout-dump|${WORK}/dump|--seed|3@2@--seed has no effect with --layout-dump"
  "--layout-dump|${WORK}/dump|--size|100x100|--safe-area|0,0,200,50@2@--safe-area needs X,Y,W,H inside the 100x100 window"
  "--layout-dump|${WORK}/dump|--safe-area|0,0,10@2@--safe-area needs X,Y,W,H inside"
  "--windowed|--fullscreen@2@--windowed and --fullscreen contradict each other"
  "--size|10x10@2@--size needs WxH with each side from 64 to 8192 pixels"
  "--size=540@2@--size needs WxH with each side from 64 to 8192 pixels"
  "--size|16384x16384@2@--size needs WxH with each side from 64 to 8192 pixels"
  "--size|8192x8192@2@--size 8192x8192 is too large: at most 8388608 pixels in all"
  "--size|4097x2048@2@--size 4097x2048 is too large"
  "--data-dir|--headless@2@--data-dir needs a value, got the option --headless"
  "--data-dir=--headless@2@--data-dir needs a value, got the option --headless"
  "--headless|--seed|--matches|2@2@--seed needs a value, got the option --matches"
  "--screenshot|--frames|3@2@--screenshot needs a value, got the option --frames"
  "--seed|abc@2@--seed needs a whole number, got 'abc'"
  "--ads|sometimes@2@--ads needs fill, nofill or fail, got 'sometimes'"
  "--ads=@2@--ads needs fill, nofill or fail, got ''"
  "--ads|fill|--ads|fail|--headless@2@--ads given twice"
  "--headless|--matches=1|--seed=4|--ads=nofill|--data-dir=${WORK}/ads@0@\"giftFound\":false"
  "--seed|1|--seed|2@2@--seed given twice"
  "--help@0@--pilot expert\\|skilled\\|casual"
  "--pilot|casual@2@--pilot works with --headless only"
  "--pilot=casual|--demo@2@--pilot works with --headless only"
  "--headless|--pilot|novice@2@--pilot needs expert, skilled or casual, got 'novice'"
  "--headless|--pilot=casual|--pilot=expert@2@--pilot given twice"
  "--headless|--matches=1|--seed=4|--pilot=casual|--data-dir=${WORK}/pilot@0@\"pilot\":\"casual\""
  "--headless|--matches=1|--seed=4|--data-dir=${WORK}/expert@0@\"pilot\":\"expert\""
  "--matches|0|--headless@2@--matches needs a number of 1 or more"
  "--demo=yes@2@--demo takes no value"
  "--data-dir@2@--data-dir needs a folder"
  "--colour|red@2@unknown option --colour"
  "stray@2@unexpected argument stray"
)
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" parts "${case}")
  list(GET parts 0 argline)
  list(GET parts 1 want_rc)
  list(GET parts 2 want)
  string(REPLACE "|" ";" args "${argline}")
  # Run in the work folder, so a folder made from a stray value shows there.
  execute_process(COMMAND ${APP} ${args} WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(want_rc EQUAL 0)
    set(text "${out}")
  else()
    set(text "${err}")
    # One line, naming the program and pointing to --help.
    string(REGEX MATCHALL "\n" breaks "${err}")
    list(LENGTH breaks nbreaks)
    if(NOT nbreaks EQUAL 1 OR NOT err MATCHES "^snoutfield: .*\\(see --help\\)\n$")
      message(SEND_ERROR "${argline}: expected one line on stderr, got:\n${err}")
    endif()
  endif()
  if(NOT rc EQUAL want_rc)
    message(SEND_ERROR "${argline}: exit status ${rc}, expected ${want_rc}\n${err}")
  elseif(NOT text MATCHES "${want}")
    message(SEND_ERROR "${argline}: output does not match '${want}':\n${text}")
  endif()
endforeach()

# An option-looking value made no folder of that name.
if(EXISTS ${WORK}/--headless)
  message(SEND_ERROR "--data-dir --headless made a folder named --headless")
endif()

# Without a display the window is refused before the storage folder is touched: a missing folder
# is not made, and an existing one keeps the last run's log.
file(MAKE_DIRECTORY ${WORK}/kept)
file(WRITE ${WORK}/kept/snoutfield.log "the last run's lines\n")
foreach(dir ${WORK}/nodisplay ${WORK}/kept)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=SDL_VIDEODRIVER
                          ${APP} --data-dir ${dir}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 1 OR NOT err MATCHES "^snoutfield: no display found; run with --headless[^\n]*\n$")
    message(SEND_ERROR "no display: exit ${rc} (expected 1), stderr:\n${err}")
  endif()
endforeach()
file(READ ${WORK}/kept/snoutfield.log kept_log)
if(EXISTS ${WORK}/nodisplay OR NOT kept_log STREQUAL "the last run's lines\n")
  message(SEND_ERROR "a run without a display touched its storage folder")
endif()
