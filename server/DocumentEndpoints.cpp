/*
 * Serves the client's documents through five endpoints, all registered as needing a session. An
 * update check compares the version in the data folder's installer/version.txt with the client's,
 * and a second endpoint sends the installer file that version.txt names. A booking confirmation is
 * built as text lines from the session's hostel file, title first, then rendered as PDF, HTML or
 * plain text. The daily list is built as a table and returned as a PDF or a spreadsheet workbook.
 */
#include "DocumentEndpoints.h"

#include "DailyListTable.h"
#include "DbConnection.h"
#include "EndpointRegistry.h"
#include "MoneyText.h"
#include "PrintedForm.h"
#include "PrintedPdf.h"
#include "ReservationAmounts.h"
#include "ServerContext.h"
#include "SqlHelper.h"
#include "XlsxDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace server {

namespace {
QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}
} // namespace

DocumentEndpoints::DocumentEndpoints(const ServerContext &context)
    : m_context(context)
{
}

void DocumentEndpoints::registerEndpoints(EndpointRegistry &registry)
{
    using Rule = EndpointRegistry::SessionRule;
    registry.add(QStringLiteral("checkupdate.php"), Rule::Required,
                 [this](const EndpointCall &call) { return checkUpdate(call); });
    registry.add(QStringLiteral("getinstaller.php"), Rule::Required,
                 [this](const EndpointCall &call) { return installer(call); });
    registry.add(QStringLiteral("getconfirmation.php"), Rule::Required,
                 [this](const EndpointCall &call) { return confirmation(call); });
    // getexcel.php and getreport.php share dailyList; only the flag decides between a workbook and
    // a PDF.
    registry.add(QStringLiteral("getexcel.php"), Rule::Required,
                 [this](const EndpointCall &call) { return dailyList(call, true); });
    registry.add(QStringLiteral("getreport.php"), Rule::Required,
                 [this](const EndpointCall &call) { return dailyList(call, false); });
}

// Compares dotted versions part by part as integers, with a missing or non-numeric part counting
// as 0. For example, "1.10" is newer than "1.9" because 10 > 9, while "1.2" and "1.2.0" are equal
// and give false.
bool DocumentEndpoints::isNewer(const QString &offered, const QString &installed)
{
    const QStringList a = offered.split(QLatin1Char('.'));
    const QStringList b = installed.split(QLatin1Char('.'));
    for (int i = 0; i < qMax(a.size(), b.size()); ++i) {
        const int x = i < a.size() ? a.at(i).toInt() : 0;
        const int y = i < b.size() ? b.at(i).toInt() : 0;
        if (x != y)
            return x > y;
    }
    return false;
}

// Version and file name of the configured installer, or nothing.
QStringList DocumentEndpoints::installerInfo() const
{
    QFile file(QDir(m_context.config().dataDir).filePath(QStringLiteral("installer/version.txt")));
    // A missing or unreadable version file means no installer is offered.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The version is on the first line and the file name on the second; any further lines are
    // ignored.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (lines.size() < 2 || lines.at(0).trimmed().isEmpty() || lines.at(1).trimmed().isEmpty())
        return {};
    // A plain file name only: the installer folder is all that is served.
    const QString name = QFileInfo(lines.at(1).trimmed()).fileName();
    return {lines.at(0).trimmed(), name};
}

RecordReply DocumentEndpoints::checkUpdate(const EndpointCall &call) const
{
    RecordReply reply = RecordReply::ok();
    const QStringList info = installerInfo();
    // Without a shortversion field the installed version is empty, and its single part counts as
    // 0, so any offered version with a nonzero part is newer.
    if (!info.isEmpty() && isNewer(info.at(0), call.form.value(QStringLiteral("shortversion")))) {
        // The link names the endpoint that serves the installer, and the reply is a success with
        // or without it.
        reply.set(QStringLiteral("link"), QStringLiteral("getinstaller.php"))
            .set(QStringLiteral("message"), QStringLiteral("Version ") + info.at(0));
    }
    return reply;
}

RecordReply DocumentEndpoints::installer(const EndpointCall &) const
{
    const QStringList info = installerInfo();
    // The file to send is looked up again from version.txt on each call, and a missing entry and
    // an unreadable file give the same failure.
    if (info.isEmpty())
        return RecordReply::failure(QStringLiteral("no installer"));
    QFile file(QDir(m_context.config().dataDir).filePath(QStringLiteral("installer/") + info.at(1)));
    if (!file.open(QIODevice::ReadOnly))
        return RecordReply::failure(QStringLiteral("no installer"));
    return RecordReply::document(file.readAll());
}

RecordReply DocumentEndpoints::confirmation(const EndpointCall &call) const
{
    // A missing or non-numeric res_nr becomes 0.
    const int resNr = call.form.value(QStringLiteral("res_nr")).toInt();
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    const QStringList lines = confirmationLines(connection.db(), resNr, call);
    if (lines.isEmpty())
        return RecordReply::failure(QStringLiteral("unknown reservation"));
    const QString format = call.form.value(QStringLiteral("format"));
    const QString title = lines.first();
    const QStringList body = lines.mid(1);
    if (format == QLatin1String("pdf"))
        return RecordReply::document(PrintedPdf::fromLines(title, body).data);
    if (format == QLatin1String("html")) {
        // The title and every body line are HTML-escaped, and each line becomes its own paragraph.
        QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>")
                       + htmlEscaped(title) + QStringLiteral("</title></head><body>\n<h1>")
                       + htmlEscaped(title) + QStringLiteral("</h1>\n");
        for (const QString &line : body)
            html += QStringLiteral("<p>") + htmlEscaped(line) + QStringLiteral("</p>\n");
        html += QStringLiteral("</body></html>");
        return RecordReply::document(html.toUtf8());
    }
    // Any other format, or none, returns the title and lines as UTF-8 text, one per line.
    return RecordReply::document((QStringList{title} + body).join(QLatin1Char('\n')).toUtf8());
}

RecordReply DocumentEndpoints::dailyList(const EndpointCall &call, bool spreadsheet) const
{
    DbConnection connection(m_context.database().hostelPath(call.session->hostelId));
    const DailyListTable table = DailyListTable::build(connection.db(), call.form);
    // DailyListTable reports a table it could not build with an empty title.
    if (table.title.isEmpty())
        return RecordReply::failure(QStringLiteral("unknown report"));
    if (!spreadsheet)
        return RecordReply::document(PrintedPdf::fromTable(table).data);
    // An empty workbook means XlsxDocument wrote nothing, so it is returned as a failure.
    const QByteArray workbook = XlsxDocument::fromTable(table);
    if (workbook.isEmpty())
        return RecordReply::failure(QStringLiteral("spreadsheet not written"));
    return RecordReply::document(workbook);
}

// Title first, then the text lines; empty for an unknown reservation. The
// amounts are the reservation's as its editor shows them, and its persons
// those the editor counts: an empty bed is nobody.
QStringList DocumentEndpoints::confirmationLines(const QSqlDatabase &db, int resNr,
                                                 const EndpointCall &call)
{
    // Columns by position are: 0 number, 1 arrival, 2 departure, 3 nights, 4 arrival time, 5
    // internal id, 6 and 7 the guest's first and last name, and 8 the persons whose geschlecht is
    // not 3. The LEFT JOIN keeps a reservation that has no guest, whose name columns are then
    // null.
    QSqlQuery res = SqlHelper::run(
        db, QStringLiteral("SELECT r.res_nr, r.ankunft, r.abreise, r.dauer, r.ankunftszeit, r.reservation_id, "
                           "g.vorname, g.name, (SELECT COUNT(*) FROM tperson p "
                           "WHERE p.id_reservation = r.reservation_id AND p.geschlecht <> 3) AS persons "
                           "FROM treservation r LEFT JOIN tgast g ON g.gast_id = r.id_gast "
                           "WHERE r.res_nr = ?"),
        {resNr});
    if (!res.next())
        return {};
    // "1" in sprache asks for German and anything else for English. documentTitle may switch this,
    // so it must run before PrintedForm takes the language.
    bool german = call.form.value(QStringLiteral("sprache")) == QLatin1String("1");
    const QString title = documentTitle(db, call.form.value(QStringLiteral("online_block_id")), german);
    const PrintedForm printed(german);
    const QString hostel =
        SqlHelper::value(db, QStringLiteral("SELECT name FROM thostel LIMIT 1")).toString();
    QStringList lines;
    lines << title;
    lines << hostel;
    const QString action = call.form.value(QStringLiteral("aktion_bez"));
    if (!action.isEmpty())
        lines << action;
    lines << printed.text("Reservierung ", "Reservation ") + res.value(0).toString();
    // trimmed drops the joining space when a name part is empty, as for a reservation without a
    // guest.
    lines << (printed.text("Gast: ", "Guest: ") + res.value(6).toString() + QLatin1Char(' ')
              + res.value(7).toString())
                 .trimmed();
    lines << (printed.text("Ankunft: ", "Arrival: ") + printed.dateOfKey(res.value(1)) + QLatin1Char(' ')
              + printed.time(res.value(4).toString()))
                 .trimmed();
    lines << printed.text("Abreise: ", "Departure: ") + printed.dateOfKey(res.value(2));
    // A room sold without persons holds only empty beds: nobody to count.
    lines << (res.value(8).toInt() == 0 ? printed.text("Nächte: %1", "Nights: %1").arg(res.value(3).toString())
                                         : printed.text("Nächte: %1, Personen: %2", "Nights: %1, persons: %2")
                                               .arg(res.value(3).toString(), res.value(8).toString()));
    lines << amountLines(db, res.value(5).toLongLong(), printed);
    // A former arrival is printed only when the form carries alte_ankunft; if dateOfKey yields
    // nothing for it, the raw text is shown instead.
    const QString formerArrival = call.form.value(QStringLiteral("alte_ankunft"));
    if (!formerArrival.isEmpty()) {
        const QString shown = printed.dateOfKey(formerArrival);
        lines << printed.text("Frühere Ankunft: ", "Former arrival: ") + (shown.isEmpty() ? formerArrival : shown);
    }
    return lines;
}

// A template is printed with its own title and in a language it has: the
// hostel's title text for it in the asked language, else its title text in
// the other language (the whole document is then written in that one), else
// its own name, in the language the template is kept for, or the asked one
// when it is kept for every language. Only a request without a template
// gets the language's word for a confirmation; another template's title
// must never head it.
QString DocumentEndpoints::documentTitle(const QSqlDatabase &db, const QString &templateId, bool &german)
{
    // Language 1 is German and 2 is English; 3 - asked gives the other one, so asked 1 tries 1
    // then 2, and asked 2 tries 2 then 1.
    const int asked = german ? 1 : 2;
    for (const int language : {asked, 3 - asked}) {
        const QString text = SqlHelper::value(db, QStringLiteral("SELECT text FROM ttexte WHERE art = ? "
                                                                 "AND id_element = ? AND id_sprache = ?"),
                                              {templateTitleKind(), templateId, language})
                                 .toString()
                                 .trimmed();
        if (!text.isEmpty()) {
            // The language of the text found becomes the document's language, even when it is not
            // the one asked for.
            german = language == 1;
            return text;
        }
    }
    QSqlQuery block = SqlHelper::run(
        db, QStringLiteral("SELECT titel, id_sprache FROM tonline_block WHERE online_block_id = ?"), {templateId});
    // Only the part before the first "::" is the name, so "Welcome::x" gives "Welcome"; a title
    // without "::" is kept whole.
    const QString own =
        block.next() ? block.value(0).toString().section(QStringLiteral("::"), 0, 0).trimmed() : QString();
    // A missing template row or an empty name falls back to the generic confirmation title in the
    // asked language.
    if (own.isEmpty())
        return PrintedForm(german).text("Buchungsbestätigung", "Booking confirmation");
    // This is reached only when the row was found, so its second column can be read. A kept
    // language other than 1 or 2 leaves the asked one in place.
    const int kept = block.value(1).toInt();
    if (kept == 1 || kept == 2)
        german = kept == 1;
    return own;
}

// Beds, extras when there are any, the whole, what is paid and what is due;
// for a cancelled reservation its cancellation charge in place of the stay
// it no longer has.
QStringList DocumentEndpoints::amountLines(const QSqlDatabase &db, qint64 reservationId,
                                           const PrintedForm &printed)
{
    // All amounts are integer units at the hostel's money decimals, and the line helper formats
    // them with the same number of decimals.
    const int decimals = ReservationAmounts::moneyDecimals(db);
    const ReservationAmounts amounts = ReservationAmounts::of(db, reservationId, decimals);
    const auto line = [decimals](const QString &label, qint64 units) {
        return label + MoneyText::fromUnits(units, decimals);
    };
    QStringList lines;
    if (amounts.cancelled) {
        // For a cancelled reservation the extras amount is shown as its cancellation charge, and
        // no bed amount is printed.
        lines << printed.text("Storniert", "Cancelled")
              << line(printed.text("Stornogebühr: ", "Cancellation charge: "), amounts.extras);
    } else {
        lines << line(printed.text("Netto: ", "Net: "), amounts.beds);
        if (amounts.extras != 0)
            lines << line(printed.text("Zusatz: ", "Additional: "), amounts.extras);
    }
    // Total, paid and due follow in either case.
    lines << line(QStringLiteral("Total: "), amounts.total())
          << line(printed.text("Bezahlt: ", "Paid: "), amounts.paid)
          << line(printed.text("Offen: ", "Due: "), amounts.open());
    return lines;
}

} // namespace server
