# Finds the header-only rapidxml (Debian: librapidxml-dev) and defines RapidXML::RapidXML.
find_path(RapidXML_INCLUDE_DIR NAMES rapidxml/rapidxml.hpp)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(RapidXML REQUIRED_VARS RapidXML_INCLUDE_DIR)
if(RapidXML_FOUND AND NOT TARGET RapidXML::RapidXML)
  add_library(RapidXML::RapidXML INTERFACE IMPORTED)
  # rapidxml.hpp is included as <rapidxml.hpp>; mark it a system header so its warnings stay out.
  set_target_properties(RapidXML::RapidXML PROPERTIES
                        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${RapidXML_INCLUDE_DIR}/rapidxml"
                        INTERFACE_INCLUDE_DIRECTORIES "${RapidXML_INCLUDE_DIR}/rapidxml")
endif()
mark_as_advanced(RapidXML_INCLUDE_DIR)
