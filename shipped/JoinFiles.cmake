# cmake -DOUTPUT=<file> -DINPUTS=<file;file...> -P JoinFiles.cmake: OUTPUT holds the
# INPUTS one after the other.
file(WRITE ${OUTPUT} "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} content)
  file(APPEND ${OUTPUT} "${content}")
endforeach()
