#pragma once

#include <QString>

namespace Kordane {

// The program file's version, its four numbers joined by points ("1.0.0.0"); empty
// when the program carries no version.
QString VersaoExe();

} // namespace Kordane
