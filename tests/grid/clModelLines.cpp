/*
 * Turns a ReservationModel into text lines that two models can be compared by: one line per column
 * header with its text, day colour and tooltip, one per span, then one per cell for each colour
 * mode. A cell line holds the mode, position, background and foreground colour, the listed roles,
 * the status text and, when a mark covers the cell, its values from markValues, all joined by "|".
 */
#include "clModelLines.h"

#include "ReservationModel.h"
#include "clResMarkBase.h"

#include <QBrush>

namespace {
QStringList markValues(const clResMarkBase &mark)
{
    return {QString::number(mark.key()), mark.openAmount(),
            QString::number(mark.paymentOverdue()), mark.blockTitle(),
            QString::number(mark.roomCount()), QString::number(mark.groupRoomCount()),
            mark.extrasCodes(), mark.arrival().toString(Qt::ISODate),
            QString::number(mark.nights()), mark.guestName(), mark.price(),
            QString::number(mark.status()), QString::number(mark.paid()),
            QString::number(mark.awaitingChoice()), QString::number(mark.reminderDue()),
            QString::number(mark.agentId()), mark.labelHtml(true), mark.description()};
}
} // namespace

QStringList clModelLines::everything(ReservationModel &model)
{
    QStringList lines;
    for (int column = 0; column < model.columnCount(); ++column)
        lines << model.headerText(column) + QLatin1Char('|') + model.dayColor(column).name() + '|'
                     + model.dayToolTip(column - 1);
    for (const ReservationModel::Span &span : model.buildSpans())
        lines << QStringLiteral("span %1 %2 %3").arg(span.row).arg(span.column).arg(span.length);
    const QVector<int> roles = {Qt::DisplayRole, Qt::ToolTipRole, ReservationModel::MarkKeyRole,
                                ReservationModel::ResNrRole, ReservationModel::BarStartRole,
                                ReservationModel::SpanRole, ReservationModel::GroupBoundaryRole,
                                ReservationModel::MattressRowRole};
    // Every colour mode from 0 through DepartureMode is set on the model itself, so colours differ
    // from mode to mode.
    for (int mode = 0; mode <= ReservationModel::DepartureMode; ++mode) {
        model.setColorMode(mode);
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column) {
                const QModelIndex cell = model.index(row, column);
                QStringList line{QString::number(mode), QString::number(row),
                                 QString::number(column),
                                 cell.data(Qt::BackgroundRole).value<QBrush>().color().name(),
                                 cell.data(Qt::ForegroundRole).value<QBrush>().color().name()};
                for (int role : roles)
                    line << cell.data(role).toString();
                line << model.cellStatusText(cell);
                // markAt can return null; only cells with a mark get the mark's values, so lines
                // differ in field count.
                if (const clResMarkBase *mark = model.markAt(cell))
                    line << markValues(*mark);
                lines << line.join(QLatin1Char('|'));
            }
    }
    // The model is left in mode 0 whatever mode it had before the call.
    model.setColorMode(0);
    return lines;
}
