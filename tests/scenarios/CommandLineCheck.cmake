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
  "--windowed|--fullscreen@2@--windowed and --fullscreen contradict each other"
  "--size|10x10@2@--size needs WxH with each side from 64 to 16384 pixels"
  "--size=540@2@--size needs WxH with each side from 64 to 16384 pixels"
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
  execute_process(COMMAND ${APP} ${args} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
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
