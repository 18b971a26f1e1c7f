# What `cmake --install` puts under the prefix: the shared library with its public headers, the
# orvane program, the schema files, a CMake package (find_package(orvane) gives orvane::orvane)
# and orvane.pc for pkg-config.
include(CMakePackageConfigHelpers)

set(ORVANE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/orvane)

install(TARGETS orvane EXPORT orvaneTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Runtime NAMELINK_COMPONENT Development)
# Gives an installed target under `folder` of the prefix a run path to the installed library
# relative to its own place ($ORIGIN), so that it needs no LD_LIBRARY_PATH wherever the tree is
# installed or moved; an absolute folder gets the library's absolute one.
function(orvane_install_rpath target folder)
  if(IS_ABSOLUTE ${folder} OR IS_ABSOLUTE ${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH ${CMAKE_INSTALL_FULL_LIBDIR})
  else()
    file(RELATIVE_PATH up /prefix/${folder} /prefix/${CMAKE_INSTALL_LIBDIR})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${up}")
  endif()
endfunction()
orvane_install_rpath(orvane_tool ${CMAKE_INSTALL_BINDIR})
install(TARGETS orvane_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/orvane ${ORVANE_GENERATED_DIR}/include/orvane
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development FILES_MATCHING PATTERN "*.hpp")
# The same files that init-db carries inside the program, for administrators who create or
# upgrade a database with their own tools.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/schema/
  DESTINATION ${CMAKE_INSTALL_DATADIR}/orvane/schema COMPONENT Runtime FILES_MATCHING PATTERN "*.sql" PATTERN "README.md"
  PATTERN "*.dotx" PATTERN "cpd_template" EXCLUDE)

install(EXPORT orvaneTargets NAMESPACE orvane:: DESTINATION ${ORVANE_CMAKE_DIR}
  COMPONENT Development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/orvaneConfig.cmake.in
  ${ORVANE_GENERATED_DIR}/orvaneConfig.cmake INSTALL_DESTINATION ${ORVANE_CMAKE_DIR})
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${ORVANE_GENERATED_DIR}/orvaneConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${ORVANE_GENERATED_DIR}/orvaneConfig.cmake
              ${ORVANE_GENERATED_DIR}/orvaneConfigVersion.cmake
  DESTINATION ${ORVANE_CMAKE_DIR} COMPONENT Development)

# orvane.pc finds the prefix from its own place, so that an installed tree may be moved or
# installed with `cmake --install --prefix` elsewhere than the configured prefix.
set(ORVANE_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE ${ORVANE_PC_DIR})
  set(ORVANE_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
else()
  file(RELATIVE_PATH ORVANE_PC_UP /prefix/${ORVANE_PC_DIR} /prefix)
  set(ORVANE_PC_PREFIX "\${pcfiledir}/${ORVANE_PC_UP}")
endif()
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE ${CMAKE_INSTALL_${kind}})
    set(ORVANE_PC_${kind} ${CMAKE_INSTALL_${kind}})
  else()
    set(ORVANE_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
  endif()
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvane.pc.in ${ORVANE_GENERATED_DIR}/orvane.pc @ONLY)
install(FILES ${ORVANE_GENERATED_DIR}/orvane.pc DESTINATION ${ORVANE_PC_DIR}
  COMPONENT Development)
