# mbedTLS's crypto library as the target snout_mbedcrypto (the profile cipher and Base64).
# Desktop: Debian's libmbedtls-dev. Web: the same release from its Debian source package, built
# with emcmake by scripts/web and installed under SNOUT_MBEDTLS_ROOT.
if(TARGET snout_mbedcrypto)
  return()
endif()
if(SNOUT_MBEDTLS_ROOT)
  add_library(snout_mbedcrypto STATIC IMPORTED GLOBAL)
  set_target_properties(snout_mbedcrypto PROPERTIES
    IMPORTED_LOCATION "${SNOUT_MBEDTLS_ROOT}/lib/libmbedcrypto.a"
    INTERFACE_INCLUDE_DIRECTORIES "${SNOUT_MBEDTLS_ROOT}/include")
else()
  find_path(SNOUT_MBEDTLS_INCLUDE_DIR mbedtls/aes.h REQUIRED)
  find_library(SNOUT_MBEDCRYPTO_LIBRARY mbedcrypto REQUIRED)
  add_library(snout_mbedcrypto UNKNOWN IMPORTED GLOBAL)
  set_target_properties(snout_mbedcrypto PROPERTIES
    IMPORTED_LOCATION "${SNOUT_MBEDCRYPTO_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${SNOUT_MBEDTLS_INCLUDE_DIR}")
endif()
