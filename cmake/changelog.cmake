# A release is one new entry at the top of CHANGELOG, in Debian's changelog
# format: the project's version and release date are read from it, so the
# package, the manual page and the changelog can never disagree.
#
# Sets STRATEGY_BATCH_CHANGELOG_VERSION (1.2.3),
# STRATEGY_BATCH_RELEASE_DATE (2026-12-21) and STRATEGY_BATCH_RELEASE_EPOCH,
# the release time in seconds since 1970 (UTC), which the packages take as
# SOURCE_DATE_EPOCH.
# The function keeps its working variables to itself.
function(read_changelog)
  set(changelog "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../CHANGELOG")
  file(STRINGS "${changelog}" heading LIMIT_COUNT 1)
  if(NOT heading MATCHES "^strategy-batch \\(([0-9]+\\.[0-9]+\\.[0-9]+)\\) ")
    message(FATAL_ERROR "CHANGELOG must open with a line like: strategy-batch (1.0.0) unstable; urgency=medium")
  endif()
  set(STRATEGY_BATCH_CHANGELOG_VERSION "${CMAKE_MATCH_1}" PARENT_SCOPE)

  # The first trailer line belongs to the newest entry:
  #  -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000
  file(STRINGS "${changelog}" trailer REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ">  [A-Z][a-z][a-z], ([0-9][0-9]?) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ([0-9][0-9]):([0-9][0-9]):([0-9][0-9]) ([+-])([0-9][0-9])([0-9][0-9])$")
    message(FATAL_ERROR "the newest CHANGELOG entry needs a trailer line like: -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000")
  endif()
  set(day "${CMAKE_MATCH_1}")
  set(year "${CMAKE_MATCH_3}")
  set(clock "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
  set(zone "${CMAKE_MATCH_7}(${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  if(month LESS 0)
    message(FATAL_ERROR "unknown month '${CMAKE_MATCH_2}' in the CHANGELOG trailer: ${trailer}")
  endif()
  math(EXPR month "${month} + 1")

  # Days since 1970-01-01 of the proleptic Gregorian date, counted from March
  # so that the leap day ends the year (H. Hinnant's days_from_civil).
  set(shifted_year "${year}")
  if(month LESS_EQUAL 2)
    math(EXPR shifted_year "${year} - 1")
  endif()
  math(EXPR era "${shifted_year} / 400")
  math(EXPR year_of_era "${shifted_year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR epoch "${days} * 86400 + ${clock} - ${zone}")
  set(STRATEGY_BATCH_RELEASE_EPOCH "${epoch}" PARENT_SCOPE)
  string(LENGTH "${day}" day_length)
  if(day_length EQUAL 1)
    set(day "0${day}")
  endif()
  if(month LESS 10)
    set(month "0${month}")
  endif()
  set(STRATEGY_BATCH_RELEASE_DATE "${year}-${month}-${day}" PARENT_SCOPE)
endfunction()
read_changelog()
