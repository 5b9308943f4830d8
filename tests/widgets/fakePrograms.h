#pragma once

#include <QFile>
#include <QString>

// A shell script standing in for a program (a browser) in the given folder;
// the body may record what the script was started with.
inline QString makeProgram(const QString &folder, const QString &name,
                           const QString &body = QString())
{
    const QString path = folder + '/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(("#!/bin/sh\n" + body + "\n").toUtf8());
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

// A body for makeProgram that writes the arguments, one a line, into record.
inline QString recordArguments(const QString &record)
{
    return "printf '%s\\n' \"$@\" > \"" + record + "\"";
}

inline QString textOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
