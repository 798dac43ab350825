# The version, the maintainer and the release date have one home: the newest entry of
# packaging/changelog, in Debian's format:
#   falquin (1.0.0) unstable; urgency=medium
#   ...
#    -- Name <address>  Wed, 23 Dec 2026 12:00:00 +0000
# Sets FALQUIN_VERSION, FALQUIN_MAINTAINER, FALQUIN_RELEASE_DATE (YYYY-MM-DD) and
# FALQUIN_RELEASE_YEAR.
# Included before project(), which takes the version from it.
set(FALQUIN_CHANGELOG ${CMAKE_CURRENT_LIST_DIR}/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${FALQUIN_CHANGELOG})

file(STRINGS ${FALQUIN_CHANGELOG} falquin_changelog_lines)
list(GET falquin_changelog_lines 0 falquin_changelog_head)
if(NOT falquin_changelog_head MATCHES "^falquin \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "${FALQUIN_CHANGELOG}: the first line does not read 'falquin (X.Y.Z) ...'")
endif()
set(FALQUIN_VERSION ${CMAKE_MATCH_1})

# The first trailer line closes the newest entry.
foreach(line IN LISTS falquin_changelog_lines)
    if(line MATCHES "^ -- (.+ <[^>]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
        set(FALQUIN_MAINTAINER ${CMAKE_MATCH_1})
        set(day ${CMAKE_MATCH_2})
        set(month_name ${CMAKE_MATCH_3})
        set(year ${CMAKE_MATCH_4})
        break()
    endif()
endforeach()
if(NOT FALQUIN_MAINTAINER)
    message(FATAL_ERROR "${FALQUIN_CHANGELOG}: the newest entry has no ' -- Name <address>  date' line")
endif()
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${month_name} month)
math(EXPR month "${month} + 1" OUTPUT_FORMAT DECIMAL)
string(LENGTH "${day}" day_digits)
if(day_digits EQUAL 1)
    set(day 0${day})
endif()
if(month LESS 10)
    set(month 0${month})
endif()
set(FALQUIN_RELEASE_DATE ${year}-${month}-${day})
set(FALQUIN_RELEASE_YEAR ${year})
unset(day)
unset(month)
unset(month_name)
unset(months)
unset(year)
unset(day_digits)
