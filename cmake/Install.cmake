# Install rules and the CMake package: `find_package(TrelBaseInteraction)` gives Trel::vorm,
# Trel::kest, Trel::TrelBaseInteraction and, when built, the road-model and road-UI stand-ins.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(trel_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/TrelBaseInteraction)

# Stand-ins keep their public headers under include/ in their own folders; each
# $<BUILD_INTERFACE:dir> of theirs is installed as is into include/.
function(trel_install_public_headers target)
  get_target_property(dirs ${target} INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(dir MATCHES "^\\$<BUILD_INTERFACE:(.+)>$")
      install(DIRECTORY "${CMAKE_MATCH_1}/" DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
              FILES_MATCHING PATTERN "*.h" PATTERN "*.hpp")
    endif()
  endforeach()
endfunction()

set(trel_exported)
foreach(target vorm kest trelgeometry roadmodel propertywidget roadui TrelBaseInteraction)
  if(TARGET ${target})
    list(APPEND trel_exported ${target})
  endif()
endforeach()

foreach(target vorm kest roadmodel propertywidget roadui)
  if(TARGET ${target})
    trel_install_public_headers(${target})
  endif()
endforeach()

# The geometry library names its source folders directly; an installed copy finds its
# headers under include/roadmodel/geometry instead.
if(TARGET trelgeometry)
  get_target_property(geometry_dirs trelgeometry INTERFACE_INCLUDE_DIRECTORIES)
  set(geometry_interface)
  foreach(dir IN LISTS geometry_dirs)
    if(dir MATCHES "^\\$<" OR NOT IS_ABSOLUTE "${dir}")
      list(APPEND geometry_interface "${dir}")
    else()
      list(APPEND geometry_interface "$<BUILD_INTERFACE:${dir}>")
    endif()
  endforeach()
  list(APPEND geometry_interface
       "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/roadmodel/geometry>"
       "$<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>")
  set_property(TARGET trelgeometry PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${geometry_interface}")
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/platform/roadmodel/geometry/
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/roadmodel/geometry FILES_MATCHING PATTERN "*.h")
endif()

if(TARGET TrelBaseInteraction)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/TrelInteraction/TrelBaseInteraction/
          DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/TrelBaseInteraction
          FILES_MATCHING PATTERN "*.h"
          PATTERN "Resources" EXCLUDE)
endif()

install(TARGETS ${trel_exported} EXPORT TrelBaseInteractionTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT TrelBaseInteractionTargets NAMESPACE Trel:: DESTINATION ${trel_package_dir})

file(WRITE ${CMAKE_BINARY_DIR}/TrelBaseInteractionConfig.cmake.in [=[
@PACKAGE_INIT@
include(CMakeFindDependencyMacro)
find_dependency(Qt5 5.15 COMPONENTS Core Gui Widgets)
# Only the static geometry library wants Boost's headers, and only when linked directly.
find_package(Boost QUIET)
include("${CMAKE_CURRENT_LIST_DIR}/TrelBaseInteractionTargets.cmake")
check_required_components(TrelBaseInteraction)
]=])
configure_package_config_file(${CMAKE_BINARY_DIR}/TrelBaseInteractionConfig.cmake.in
  ${CMAKE_BINARY_DIR}/TrelBaseInteractionConfig.cmake INSTALL_DESTINATION ${trel_package_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/TrelBaseInteractionConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/TrelBaseInteractionConfig.cmake
              ${CMAKE_BINARY_DIR}/TrelBaseInteractionConfigVersion.cmake
        DESTINATION ${trel_package_dir})

# The host, and the add-ins an installed host loads: the library (linked into the add-in
# folder, so modules and the host share one copy) and the demo module. The host looks in
# ../lib/trelhost beside itself, then in --addins folders and TREL_ADDINS.
if(TARGET TrelHost)
  install(TARGETS TrelHost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(trel_addin_dir ${CMAKE_INSTALL_LIBDIR}/trelhost)
  if(TARGET TrelDemoCommands)
    # One folder below the libraries it links.
    set_target_properties(TrelDemoCommands PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")
    install(TARGETS TrelDemoCommands LIBRARY DESTINATION ${trel_addin_dir})
  endif()
  if(TARGET TrelBaseInteraction)
    install(CODE "
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${trel_addin_dir}\")
      file(CREATE_LINK ../libTrelBaseInteraction.so
           \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${trel_addin_dir}/libTrelBaseInteraction.so\" SYMBOLIC)")
  endif()
  if(TARGET trel_translations)
    install(FILES ${CMAKE_BINARY_DIR}/bin/translations/TrelBaseInteraction_en.qm
                  ${CMAKE_BINARY_DIR}/bin/translations/TrelHost_zh.qm
            DESTINATION ${CMAKE_INSTALL_DATADIR}/trelhost/translations)
  endif()
endif()
