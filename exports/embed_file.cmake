# Writes a C++ source that holds a file's bytes as a character array:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=kSymbol -P embed_file.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR size "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){32})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT} by embed_file.cmake; do not edit.\n"
     "#include <cstddef>\n#include <string_view>\nnamespace vt {\n"
     "extern const std::string_view ${NAME};\n"
     "static const char ${NAME}Bytes[] = {\n${bytes}\n'\\0'};\n"
     "const std::string_view ${NAME}(${NAME}Bytes, ${size});\n}  // namespace vt\n")
