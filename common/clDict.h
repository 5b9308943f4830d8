#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

// The map from text keys to values that carries every server request and
// reply and every record passed between the dialogs and the data layer.
// Ordered by key, so a request's fields always go out in the same order.
using clDict = QMap<QString, QVariant>;

// One reservation: head keys named after the columns of treservation, and
// per-person, per-extra and per-payment entries whose key is the field name
// followed by a 0-based decimal index ("preis0", "id_bett1", "p_betrag0").
using clReservationDict = clDict;

// One guest: the columns of tgast, the ticked categories ("gastkat0", ...)
// and every detail field under "detail<type>-<n>" and "feld<n>".
using clGuestDict = clDict;

// One payment: datum, art, artbez, text, betrag.
using clPaymentDict = clDict;

// The data of one passport scan: name, vornamen, geburtsdatum, geschlecht,
// nationalitaet, wohnland, passnummer, ablaufdatum, dokumenttyp.
using clPassDataDict = clDict;
