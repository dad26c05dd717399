# cmake -DIN=TEXT -DOUT=FILE -P mklng.cmake
#
# Writes a language file (each string a length byte and its bytes) from a
# text file of one string a line, so that the game folder's texts stay text.
# Every line must hold 1 to 255 bytes: the format has no room for longer
# ones, and an empty one would need a zero byte, which CMake cannot write.
file(STRINGS ${IN} lines ENCODING UTF-8)
set(out "")
foreach(line IN LISTS lines)
  string(LENGTH "${line}" length)
  if(length LESS 1 OR length GREATER 255)
    message(FATAL_ERROR "${IN}: a line of ${length} bytes (1 to 255 allowed)")
  endif()
  string(ASCII ${length} prefix)
  string(APPEND out "${prefix}${line}")
endforeach()
file(WRITE ${OUT} "${out}")
