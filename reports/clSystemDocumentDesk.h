#pragma once

#include "clDocumentDesk.h"

// The desktop shell opens files; printing starts a program with an argument
// list, never through a shell: on Windows the PDF reader with "/t", elsewhere
// "lp".
class clSystemDocumentDesk : public clDocumentDesk
{
public:
    void openFile(const QString &path) override;
    void printFile(const QString &path) override;
    void copyText(const QString &text) override;

private:
    static void tellNotOpened(const char *key, const QString &path);
};
