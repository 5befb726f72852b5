# The WebAssembly build: one self-contained page (the module embedded in it,
# nothing fetched) and the same module for Node, to test against the native
# program.
set(web_exports _sw_run _sw_free _sw_exit_code _sw_period_count _sw_console _sw_console_size _sw_explanation
                _sw_explanation_size _sw_standard_error
                _sw_standard_error_size _sw_file_count _sw_file_name _sw_file_name_size _sw_file_data _sw_file_size
                _sw_figure _sw_warning _sw_fault_chart _sw_fault_chart_size
                _malloc _free)
list(JOIN web_exports "," web_export_list)
# Exceptions carry every fault, so they must be caught, not abort the module.
set(web_link_options -fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                     -sEXPORTED_FUNCTIONS=${web_export_list} -sEXPORTED_RUNTIME_METHODS=HEAPU8)

# The shipped example, as hex for the page's script (?example), and the script
# that drives the module, inlined so that the page stays one file.
file(READ ${PROJECT_SOURCE_DIR}/examples/waveguide.txt STANDWAVE_EXAMPLE_HEX HEX)
set(STANDWAVE_EXAMPLE_NAME waveguide.txt)
file(READ ${PROJECT_SOURCE_DIR}/web/glue.js STANDWAVE_GLUE)
# The page's words in English and Romanian, inlined the same way.
file(READ ${PROJECT_SOURCE_DIR}/web/l10n.js STANDWAVE_L10N)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/glue.js
                                                              ${PROJECT_SOURCE_DIR}/web/l10n.js)
configure_file(${PROJECT_SOURCE_DIR}/web/page.html ${CMAKE_CURRENT_BINARY_DIR}/page_shell.html @ONLY)

add_executable(standwave_web src/control/wasm_exports.cpp)
target_link_libraries(standwave_web PRIVATE standwave_core standwave_flags)
set_target_properties(standwave_web PROPERTIES OUTPUT_NAME standwave SUFFIX ".html"
                      LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/page_shell.html)
# Debian's emscripten 3.1.6 fails in its HTML minifier; the page is small without it.
target_link_options(standwave_web PRIVATE ${web_link_options} -sENVIRONMENT=web -sMINIFY_HTML=0
                    "SHELL:--shell-file ${CMAKE_CURRENT_BINARY_DIR}/page_shell.html")

add_executable(standwave_node src/control/wasm_exports.cpp)
target_link_libraries(standwave_node PRIVATE standwave_core standwave_flags)
set_target_properties(standwave_node PROPERTIES SUFFIX ".js")
target_link_options(standwave_node PRIVATE ${web_link_options} -sENVIRONMENT=node -sMODULARIZE=1
                    -sEXPORT_NAME=createStandwave)
