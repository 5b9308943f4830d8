#pragma once

#include "EndpointCall.h"
#include "EndpointGroup.h"
#include "RecordReply.h"

#include <QSqlDatabase>
#include <QStringList>

namespace server {

class PrintedForm;
class ServerContext;

// Documents and the program update: "checkupdate.php" (a link only when the
// data folder holds a newer installer: "installer/version.txt" with its short
// version and the installer file named in its second line),
// "getinstaller.php" (the installer itself) and "getconfirmation.php" (a
// reservation's booking confirmation as HTML, PDF or plain text, in German
// when the station asks with "sprache" 1, else in English),
// "getexcel.php" and "getreport.php" (a daily list as spreadsheet or PDF).
class DocumentEndpoints : public EndpointGroup
{
public:
    explicit DocumentEndpoints(const ServerContext &context);
    void registerEndpoints(EndpointRegistry &registry) override;

    // Dotted versions compared number by number ("7.26.200.11187").
    static bool isNewer(const QString &offered, const QString &installed);
    // The hostel's texts ("ttexte") of this kind hold a template's document
    // title in one language: the template's id as the element, the language
    // as "id_sprache".
    static QString templateTitleKind() { return QStringLiteral("selvarin.confirmation.title"); }

private:
    RecordReply checkUpdate(const EndpointCall &call) const;
    RecordReply installer(const EndpointCall &call) const;
    RecordReply confirmation(const EndpointCall &call) const;
    RecordReply dailyList(const EndpointCall &call, bool spreadsheet) const;
    QStringList installerInfo() const;
    static QStringList confirmationLines(const QSqlDatabase &db, int resNr,
                                         const EndpointCall &call);
    // The title a template prints under; `german` becomes the language the
    // document is written in.
    static QString documentTitle(const QSqlDatabase &db, const QString &templateId, bool &german);
    static QStringList amountLines(const QSqlDatabase &db, qint64 reservationId, const PrintedForm &printed);

    const ServerContext &m_context;
};

} // namespace server
