# quellon_include_root(<target> <folder>)
#
# Gives <target> an include folder that exposes src/<folder> (a folder or a
# subfolder: browser, browser/contract) and nothing else of src/, so that `#include "<folder>/X.h"` compiles only where <target> is
# linked: a header of a library a target does not declare is not found. The
# root is a folder of the build tree holding one symbolic link,
# <root>/<folder> -> src/<folder>, and it becomes <target>'s PUBLIC include
# folder.
function(quellon_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(REMOVE ${root}/${folder})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
