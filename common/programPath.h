#pragma once

#include <QString>

// The program path of a shell command text: the part between the first two
// double quotes when the text begins with one, otherwise the whole text.
QString programPathFromCommand(const QString &command);
