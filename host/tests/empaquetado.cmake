# Installs the host's build into a scratch folder and builds its Debian
# package, then checks that both hold the program, the desktop entry and the
# icons. Run by ctest with -DCONSTRUCCION=<build/host> -DIDENTIFICADOR=<id>.
set(RAIZ ${CONSTRUCCION}/prueba-empaquetado)
file(REMOVE_RECURSE ${RAIZ})

set(ESPERADOS bin/quimbo share/applications/${IDENTIFICADOR}.desktop
  share/icons/hicolor/scalable/apps/${IDENTIFICADOR}.svg)
foreach(lado 16 24 32 48 64 128 256)
  list(APPEND ESPERADOS share/icons/hicolor/${lado}x${lado}/apps/${IDENTIFICADOR}.png)
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --install ${CONSTRUCCION} --prefix ${RAIZ}/usr --strip
  RESULT_VARIABLE r OUTPUT_QUIET)
if(NOT r EQUAL 0)
  message(FATAL_ERROR "cmake --install ha fallado")
endif()
foreach(f ${ESPERADOS})
  if(NOT EXISTS ${RAIZ}/usr/${f})
    message(FATAL_ERROR "la instalación no tiene ${f}")
  endif()
endforeach()

execute_process(COMMAND desktop-file-validate ${RAIZ}/usr/share/applications/${IDENTIFICADOR}.desktop
  RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
if(NOT r EQUAL 0 OR NOT o STREQUAL "")
  message(FATAL_ERROR "la entrada de escritorio no es válida: ${o}")
endif()

execute_process(COMMAND file -b ${RAIZ}/usr/share/icons/hicolor/48x48/apps/${IDENTIFICADOR}.png
  OUTPUT_VARIABLE o)
if(NOT o MATCHES "PNG image data, 48 x 48, 8-bit/color RGBA")
  message(FATAL_ERROR "el icono de 48 px no es un PNG de 48 x 48 con transparencia: ${o}")
endif()

execute_process(COMMAND cpack -G DEB -B ${RAIZ}/paquete
  WORKING_DIRECTORY ${CONSTRUCCION} RESULT_VARIABLE r OUTPUT_VARIABLE o ERROR_VARIABLE o)
file(GLOB PAQUETE ${RAIZ}/paquete/quimbo_0.1.0_*.deb)
if(NOT r EQUAL 0 OR NOT PAQUETE)
  message(FATAL_ERROR "cpack no ha hecho el paquete: ${o}")
endif()
execute_process(COMMAND dpkg-deb -c ${PAQUETE} OUTPUT_VARIABLE contenido)
foreach(f ${ESPERADOS})
  if(NOT contenido MATCHES "\\./usr/${f}\n")
    message(FATAL_ERROR "el paquete no tiene /usr/${f}:\n${contenido}")
  endif()
endforeach()
execute_process(COMMAND dpkg-deb -f ${PAQUETE} Package Version Depends OUTPUT_VARIABLE campos)
if(NOT campos MATCHES "Package: quimbo\nVersion: 0\\.1\\.0\nDepends: .*libwebkit2gtk-4\\.1-0")
  message(FATAL_ERROR "los campos del paquete no son los esperados:\n${campos}")
endif()
file(REMOVE_RECURSE ${RAIZ})
