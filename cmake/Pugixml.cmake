# pugixml as the target pugixml::pugixml (the language tables' reader). Desktop: Debian's
# libpugixml-dev. Web: the same release from its Debian source package, built with emcmake by
# scripts/web and installed under SNOUT_PUGIXML_ROOT.
if(TARGET pugixml::pugixml)
  return()
endif()
if(SNOUT_PUGIXML_ROOT)
  add_library(pugixml::pugixml STATIC IMPORTED GLOBAL)
  set_target_properties(pugixml::pugixml PROPERTIES
    IMPORTED_LOCATION "${SNOUT_PUGIXML_ROOT}/lib/libpugixml.a"
    INTERFACE_INCLUDE_DIRECTORIES "${SNOUT_PUGIXML_ROOT}/include")
else()
  find_package(pugixml REQUIRED)
endif()
