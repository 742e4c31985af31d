/*
 * Treats a set CI variable as continuous integration unless it is empty, 0 or false, ignoring case
 * and spaces.
 */
#include "support/required_tool.h"

#include <QByteArray>
#include <QtGlobal>

namespace norvu::test {

bool RunningUnderCi() {
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "0" && ci != "false";
}

} // namespace norvu::test
