# The layering check on a small tree of rooms: it must name each upward include,
# each include between peers, each room outside the order, each file naming a value
# that is not its own and each file making or changing a job or a page's context that
# is not its to set, and nothing else.
#   cmake -DCHECK=<Layering.cmake> -DWORK_DIR=<empty folder> -P LayeringTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(WRITE "${WORK_DIR}/app/main.cpp" "#include \"main/frmMain.h\"\n")
file(WRITE "${WORK_DIR}/app/core/Strings.h" "#include <QString>\n#include \"version.h\"\n")
file(WRITE "${WORK_DIR}/app/render/Column.cpp"
  "#include \"render/Column.h\"\n#include \"core/Strings.h\"\n#include <grid/QV_Grid.h>\n"
  "// #include \"main/frmMain.h\" in a comment is no include\n"
  "  #  include \"document/frmDocument.h\"\n")
file(WRITE "${WORK_DIR}/app/render/Column.h" "#include <print/PrintJob.h>\n")
file(WRITE "${WORK_DIR}/app/dialogs/frmWater.h" "#include \"spell/SpellWords.h\"\n#include \"templates/TemplateLoad.h\"\n")
file(WRITE "${WORK_DIR}/app/files/Loader.cpp" "#include \"core/Strings.h\"\n")
file(WRITE "${WORK_DIR}/app/main/frmMain.cpp" "#include \"document/frmDocument.h\"\n#include \"spell/SpellWords.h\"\n"
  "int copies() { return printOptions().copies; }\n")
file(WRITE "${WORK_DIR}/app/print/PrintJob.cpp"
  "auto job = std::make_shared<PrintJobState>();\nvoid drawPage(PrintJobState& job) { PageContext context; }\n")
file(WRITE "${WORK_DIR}/app/print/KeyPage.cpp" "// drawn for the job, never printJob\nint n = printJob.pageCount;\n")
file(WRITE "${WORK_DIR}/app/print/KeyBlock.cpp" "PrintJobState scratch;\n")
file(WRITE "${WORK_DIR}/app/render/Fill.h"
  "#include \"render/PageContext.h\"\nstruct PageContext;\nstruct PrintJobState;\n// PageContext& in a comment changes nothing\n"
  "void fill(const PrintJobState& job, const PageContext& page, std::shared_ptr<const PageContext> more);\n")
file(WRITE "${WORK_DIR}/app/render/Well.cpp"
  "void well(const PrintJobState& job, PageContext& page) { page.logTop = 0; }\n")
file(WRITE "${WORK_DIR}/app/document/Print.cpp" "std::shared_ptr<const PrintJobState> last; PrintJobState* job;\n")
file(WRITE "${WORK_DIR}/app/document/frmDocument.cpp" "QString title = printOptions().keyTitle; int printJobs = 0;\n"
  "QString soil = currentTemplate().soilClasses[21];\n")
file(WRITE "${WORK_DIR}/app/render/Legend.h" "extern QStringList legendSymbols;\nextern std::array<QString, 8> labCaptions;\n"
  "extern \"C\" int soilClassesCount();\nint logTextSizes();\nQStringList legendSymbols();\n")
file(WRITE "${WORK_DIR}/app/render/Legend.cpp" "QString first = currentTemplate().legendSymbols[0];\n"
  "QString mine(const TemplateState& values) { return values.legendSymbols[0]; }\n")

execute_process(COMMAND "${CMAKE_COMMAND}" -DAPP_DIR=${WORK_DIR}/app -P "${CHECK}"
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(report "${out}${err}")
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed a tree with upward includes:\n${report}")
endif()
foreach(expected
    "render/Column.cpp: #include \"document/frmDocument.h\": render may not include document"
    "render/Column.h: #include \"print/PrintJob.h\": render may not include print"
    "dialogs/frmWater.h: #include \"spell/SpellWords.h\": dialogs may not include spell"
    "files/Loader.cpp: the room files has no place in the order"
    "print/KeyPage.cpp: names printJob"
    "document/frmDocument.cpp: names printOptions"
    "print/KeyBlock.cpp: makes or changes a PrintJobState"
    "render/Well.cpp: makes or changes a PageContext"
    "document/Print.cpp: makes or changes a PrintJobState"
    "render/Legend.h: declares legendSymbols program-wide"
    "render/Legend.h: declares labCaptions program-wide"
    "render/Legend.cpp: names currentTemplate")
  string(FIND "${report}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "Missing from the report: ${expected}\n${report}")
  endif()
endforeach()
foreach(allowed "main.cpp" "main/frmMain.h\"" "core/Strings.h\":" "templates/TemplateLoad.h" "main/frmMain.cpp"
        "print/PrintJob.cpp:" "document/frmDocument.cpp: names printJob" "render/Fill.h"
        "document/frmDocument.cpp: names currentTemplate" "declares soilClasses" "declares logTextSize"
        "Legend.cpp: declares")
  string(FIND "${report}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "Reported though allowed: ${allowed}\n${report}")
  endif()
endforeach()
