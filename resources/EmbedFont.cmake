# Turns a font file into a C++ array for a source file to include.
# cmake -DINPUT=<font file> -DOUTPUT=<include file> -DNAME=<array name> -P EmbedFont.cmake

file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")

if(size EQUAL 0)
  message(FATAL_ERROR "EmbedFont: ${INPUT} is empty")
endif()

# Sixteen bytes to a line, one short line at a time (the regex engine is happier that way).
set(bytes "")
set(offset 0)

while(offset LESS hexLength)
  string(SUBSTRING "${hex}" ${offset} 32 chunk)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," chunk "${chunk}")
  string(APPEND bytes "    ${chunk}\n")
  math(EXPR offset "${offset} + 32")
endwhile()

get_filename_component(fontName "${INPUT}" NAME)

file(WRITE "${OUTPUT}.tmp"
  "// Made by the build from ${fontName}; edits are overwritten.\n"
  "[[maybe_unused]] static const unsigned char ${NAME}[] = {\n${bytes}};\n"
  "[[maybe_unused]] static const int ${NAME}Size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
