#pragma once

#include "clDocumentDesk.h"

#include <QStringList>

// Takes the place of the shell, the printer and the clipboard in tests
// (clDocumentDesk::install) and records what the program hands over.
struct clRecordingDesk : clDocumentDesk
{
    void openFile(const QString &path) override { opened << path; }
    void printFile(const QString &path) override { printed << path; }
    void copyText(const QString &text) override { copied << text; }

    QStringList opened;
    QStringList printed;
    QStringList copied;
};
