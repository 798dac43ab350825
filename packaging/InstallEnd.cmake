# Run last by `cmake --install`: writes the install's own list of what it put where,
# PREFIX/share/falquin/install_manifest.txt, which scripts/uninstall.sh reads. The build
# folder's install_manifest.txt is no such record: any later install, or a package build,
# writes it anew. A staged install (DESTDIR, as for a package) is not uninstalled this
# way and writes no list.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
    return()
endif()
set(record ${CMAKE_INSTALL_PREFIX}/share/falquin/install_manifest.txt)
set(lines "# What Falquin's install put under ${CMAKE_INSTALL_PREFIX}; scripts/uninstall.sh removes it.")
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
    string(APPEND lines "\nfile ${file}")
endforeach()
string(APPEND lines "\nfile ${record}")
# A second install over the first keeps the folders the first one made.
set(dirs ${FALQUIN_NEW_DIRS})
if(EXISTS "${record}")
    file(STRINGS "${record}" earlier REGEX "^dir ")
    foreach(line IN LISTS earlier)
        string(SUBSTRING "${line}" 4 -1 dir)
        list(APPEND dirs "${dir}")
    endforeach()
endif()
list(REMOVE_DUPLICATES dirs)
foreach(dir IN LISTS dirs)
    string(APPEND lines "\ndir ${dir}")
endforeach()
message(STATUS "Installing: ${record} (the list scripts/uninstall.sh removes)")
file(WRITE "${record}" "${lines}\n")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${record}")
