# Read by CPack once per generator: which program each package carries. The documents,
# installed without a component, go into both. The archive keeps its top folder.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(CPACK_COMPONENTS_ALL Unspecified deb_program)
else()
    set(CPACK_COMPONENTS_ALL Unspecified program)
    set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
