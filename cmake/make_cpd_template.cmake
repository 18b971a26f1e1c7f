# Makes the sample CPD template schema/sample/cpd_template.dotx from the parts in
# schema/sample/cpd_template/, which are its source: edit those, then run
#   cmake -P cmake/make_cpd_template.cmake            (or -DOUT=file to write elsewhere)
# A test checks that the .dotx holds exactly these parts.
get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(source "${root}/schema/sample/cpd_template")
if(NOT OUT)
  set(OUT "${root}/schema/sample/cpd_template.dotx")
endif()
get_filename_component(OUT "${OUT}" ABSOLUTE)

# The content types come first, as word processors write them; the fixed time keeps the file the
# same from one run to the next.
set(parts
  "[Content_Types].xml"
  _rels/.rels
  word/_rels/document.xml.rels
  word/document.xml
  word/styles.xml
  word/settings.xml
  word/footer1.xml)
file(REMOVE "${OUT}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf "${OUT}" --format=zip "--mtime=2025-01-01 00:00:00" -- ${parts}
  WORKING_DIRECTORY "${source}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "could not write ${OUT}")
endif()
