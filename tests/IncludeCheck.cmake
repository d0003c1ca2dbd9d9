# Every project include names its folder: from the repository root outside core/
# ("data/Catalogue.h"), by its room inside it ("conversion/LineEnds.h"). The include paths
# refuse a bare name from another folder, but the compiler still finds one beside the file
# that includes it; this check refuses those too.
# cmake -DROOT=<repository> -P IncludeCheck.cmake
set(faults "")
foreach(folder core cli data window ui tests bench tools)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.inc)
  foreach(source ${sources})
    file(STRINGS ${source} bare REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^/\"]+\"")
    list(FILTER bare EXCLUDE REGEX "\\.moc\"")  # made by moc into the build folder
    if(bare)
      file(RELATIVE_PATH name ${ROOT} ${source})
      list(APPEND faults "${name}: ${bare}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" lines)
  message(FATAL_ERROR "includes without their folder:\n${lines}")
endif()
