# A release is one new entry at the top of CHANGELOG, in Debian's changelog
# format: the project's version and release date are read from it, so the
# package, the manual page and the changelog can never disagree.
#
# Sets STRATEGY_BATCH_CHANGELOG_VERSION (1.2.3) and
# STRATEGY_BATCH_RELEASE_DATE (2026-12-21).
set(changelog "${CMAKE_CURRENT_LIST_DIR}/../CHANGELOG")
file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
if(NOT heading MATCHES "^strategy-batch \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
  message(FATAL_ERROR "CHANGELOG must open with a line like: strategy-batch (1.0.0) unstable; urgency=medium")
endif()
set(STRATEGY_BATCH_CHANGELOG_VERSION "${CMAKE_MATCH_1}")

# The first trailer line belongs to the newest entry:
#  -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000
file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "the newest CHANGELOG entry needs a trailer line like: -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000")
endif()
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "unknown month '${CMAKE_MATCH_2}' in the CHANGELOG trailer: ${trailer}")
endif()
math(EXPR month "${month} + 1")
string(LENGTH "${day}" day_length)
if(day_length EQUAL 1)
  set(day "0${day}")
endif()
if(month LESS 10)
  set(month "0${month}")
endif()
set(STRATEGY_BATCH_RELEASE_DATE "${year}-${month}-${day}")
unset(changelog)
unset(heading)
unset(trailer)
unset(day)
unset(day_length)
unset(month)
unset(months)
unset(year)
