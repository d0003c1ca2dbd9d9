# An installed prefix is a working program: the links in bin/ lead to the program folder,
# and the programs find the code tables beside them through the links.
# Run with -DBUILD_DIR=... -DPREFIX=...
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE installed OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
execute_process(COMMAND ${PREFIX}/bin/vkt-convert --list OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "vkt-convert --list failed")
endif()
string(REGEX MATCHALL "\n" lines "${listing}")
list(LENGTH lines count)
if(count LESS 26 OR NOT listing MATCHES "cp1251\twindows-1251 cp-1251 1251 ms-cyrl\tCyrillic\tCyrillic \\(Windows-1251\\)\n")
  message(FATAL_ERROR "the installed catalogue is not full:\n${listing}")
endif()
# Installed for all users, vkt-convert adds the user's own tables from $XDG_DATA_HOME/vkt/, and
# one of them takes the place of the shipped table of the same name.
set(user_data ${PREFIX}/user-data)
file(WRITE ${user_data}/vkt/mine.tab "#My own table\n0410 C0\n")
file(WRITE ${user_data}/vkt/koi8-u.tab "#My KOI8-U\n0410 E1\n")
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${user_data} ${PREFIX}/bin/vkt-convert --list
                OUTPUT_VARIABLE listing RESULT_VARIABLE listed)
if(NOT listed EQUAL 0 OR NOT listing MATCHES "\nmine\t\t[^\n]*\tMy own table\n" OR NOT listing MATCHES "\nkoi8-u\t[^\n]*\tMy KOI8-U\n")
  message(FATAL_ERROR "the user's own tables are not in the installed catalogue:\n${listing}")
endif()
foreach(file vkt.html translit.txt de.lng ru.lng uk.lng installed-for-all-users)
  if(NOT EXISTS ${PREFIX}/lib/vkt/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
# The manual page renders, and bash completion offers the installed set names.
set(page ${PREFIX}/share/man/man1/vkt-convert.1.gz)
execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 man -l ${page}
                OUTPUT_VARIABLE manual RESULT_VARIABLE rendered ERROR_VARIABLE warnings)
if(NOT rendered EQUAL 0 OR NOT manual MATCHES "EXIT STATUS" OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "man -l ${page} failed:\n${warnings}")
endif()
set(completion ${PREFIX}/share/bash-completion/completions/vkt-convert)
execute_process(COMMAND bash -c "source '${completion}' && COMP_WORDS=('${PREFIX}/bin/vkt-convert' -t iso-8859-1) COMP_CWORD=2 && _vkt_convert && printf '%s\\n' \"\${COMPREPLY[@]}\" | sort | tr '\\n' ' '"
                OUTPUT_VARIABLE offered RESULT_VARIABLE completed)
if(NOT completed EQUAL 0 OR NOT offered MATCHES "^iso-8859-1 .*iso-8859-13 .*iso-8859-15 ")
  message(FATAL_ERROR "completion of set names from ${completion} offered: ${offered}")
endif()
file(REMOVE_RECURSE ${PREFIX})
