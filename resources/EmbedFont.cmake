# Turns a font file into a C++ array for a source file to include.
# cmake -DINPUT=<font file> -DOUTPUT=<include file> -DNAME=<array name> -P EmbedFont.cmake

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")

if(size EQUAL 0)
  message(FATAL_ERROR "EmbedFont: ${INPUT} is empty")
endif()

string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")

# Sixteen bytes to a line.
set(sixteen "")
foreach(i RANGE 1 16)
  string(APPEND sixteen "0x[0-9a-f][0-9a-f],")
endforeach()
string(REGEX REPLACE "(${sixteen})" "\\1\n    " bytes "${bytes}")

get_filename_component(fontName "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp"
  "// Made by the build from ${fontName}; edits are overwritten.\n"
  "[[maybe_unused]] static const unsigned char ${NAME}[] = {\n    ${bytes}\n};\n"
  "[[maybe_unused]] static const int ${NAME}Size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
