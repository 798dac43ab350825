# Run first by `cmake --install`: notes which of the folders the install puts files in
# are not there yet, so that scripts/uninstall.sh can remove them again once empty and
# leave every folder that was there before. FALQUIN_INSTALL_DIRS holds the folders,
# relative to the prefix; a folder missing from it is never removed, only kept.
set(FALQUIN_NEW_DIRS)
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
foreach(relative IN LISTS FALQUIN_INSTALL_DIRS)
    set(dir ${CMAKE_INSTALL_PREFIX}/${relative})
    # The folder and each of its parents up to the prefix.
    while(NOT dir STREQUAL CMAKE_INSTALL_PREFIX)
        if(NOT IS_DIRECTORY "${dir}")
            list(APPEND FALQUIN_NEW_DIRS "${dir}")
        endif()
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()
# The prefix too, where the install makes it (a user's first ~/.local).
if(NOT IS_DIRECTORY "${CMAKE_INSTALL_PREFIX}")
    list(APPEND FALQUIN_NEW_DIRS "${CMAKE_INSTALL_PREFIX}")
endif()
list(REMOVE_DUPLICATES FALQUIN_NEW_DIRS)
