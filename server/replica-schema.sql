-- Tables of a hostel's data as the booking server keeps them and as every
-- station replicates them into its local SQLite file.
--
-- Conventions shared by all tables:
--   * calendar dates are INTEGER yyyyMMdd (20250107), "none" is 0 for a birth
--     date and NULL for a reminder. Never store "yyyy-MM-dd" in them: both
--     quoted and unquoted literals then compare correctly through affinity.
--   * instants are INTEGER seconds since the epoch (resdatum, tzahlung.datum),
--     change stamps are TEXT "yyyy-MM-dd HH:mm:ss".
--   * amounts are TEXT decimal with "." ("28.50"), quantities of extras REAL.
--   * colours are INTEGER 0xRRGGBB, flags are INTEGER 0 or 1 exactly.
--   * no text value contains a semicolon: the station splits server scripts
--     at every semicolon, even inside quotes.
--
-- The station joins many tables with unqualified column names, so a column
-- name may only be added to a table after checking that no join of the
-- station reads that name from another table (e.g. tbett must never get
-- id_preiskat, pos, geschlecht or bezeichnung, tgast never geschlecht or
-- id_gast, tagent never name, status or pos).
--
-- A semicolon appears only at the end of a statement, so the file loads with
-- the sqlite3 shell as well as split at each semicolon and run statement by
-- statement through Qt.

-- Hostel, configuration, texts ------------------------------------------------

CREATE TABLE thostel (
    hostel_id INTEGER PRIMARY KEY,
    hostel TEXT,
    name TEXT,
    login_name TEXT UNIQUE
);

-- One row per key: the server merges global defaults with the hostel's own
-- values before sending.
CREATE TABLE thostelsetting (
    key TEXT PRIMARY KEY,
    value TEXT
);

CREATE TABLE tkonfig (
    konfig_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    id_feld INTEGER,
    id_sprache INTEGER DEFAULT 0,
    wert TEXT,
    UNIQUE (id_hostel, id_feld, id_sprache)
);

CREATE TABLE tkonfig_feld (
    konfig_feld_id INTEGER PRIMARY KEY,
    bezeichnung_de TEXT,
    bezeichnung_en TEXT
);

CREATE TABLE tsprache (
    sprache_id INTEGER PRIMARY KEY,
    abk TEXT,
    bezeichnung TEXT
);

-- Option lists of guest detail fields: id_element = detail type * 10 + field.
CREATE TABLE ttexte (
    texte_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    art TEXT,
    id_element INTEGER,
    id_sprache INTEGER,
    text TEXT,
    UNIQUE (id_hostel, art, id_element, id_sprache)
);

-- Users and login levels ------------------------------------------------------

-- Column order is the order in which the station writes a user row back.
-- yubico and pwdhistory are '' rather than NULL: both enter the row's hash.
CREATE TABLE tdb_benutzer (
    db_benutzer_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    id_db_loginlevel INTEGER,
    id_fw_gruppe INTEGER DEFAULT 0,
    inactive INTEGER DEFAULT 0,
    loginname TEXT UNIQUE COLLATE NOCASE,
    pwd TEXT,
    yubico TEXT DEFAULT '',
    name TEXT,
    email TEXT,
    sprache TEXT,
    last_change TEXT,
    last_connect TEXT,
    pwdhistory TEXT DEFAULT '',
    hash TEXT
);

CREATE TABLE tdb_loginlevel (
    db_loginlevel_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    pos INTEGER UNIQUE,
    bezeichnung_de TEXT,
    bezeichnung_en TEXT,
    bezeichnung_fr TEXT,
    levelhash TEXT
);

-- House -----------------------------------------------------------------------

CREATE TABLE tzimmer_gr (
    zimmer_gr_id INTEGER PRIMARY KEY,
    bezeichnung TEXT
);

CREATE TABLE tpreiskat (
    preiskat_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    bezeichnung TEXT,
    farbe INTEGER DEFAULT 0,
    pos INTEGER
);

-- A bed's price category, position and gender are its room's.
CREATE TABLE tzimmer (
    zimmer_id INTEGER PRIMARY KEY,
    id_zimmer_gr INTEGER,
    id_preiskat INTEGER,
    bezeichnung TEXT,
    pos INTEGER,
    farbe INTEGER DEFAULT 0,
    geschlecht INTEGER DEFAULT 2
);

CREATE TABLE tbett (
    bett_id INTEGER PRIMARY KEY,
    id_zimmer INTEGER,
    buchstabe TEXT,
    matratze INTEGER DEFAULT 0,
    flag INTEGER DEFAULT 0,
    bemerkung TEXT DEFAULT ''
);

-- Calendar and day groups -----------------------------------------------------

-- One row per day, without gaps, the rooms shown are those of the room group
-- the days carry.
CREATE TABLE tdatum (
    datum_id INTEGER PRIMARY KEY,
    datum INTEGER UNIQUE,
    id_zimmer_gr INTEGER,
    id_preis_gr INTEGER,
    id_zusatz_gr INTEGER,
    id_online_gr INTEGER,
    bemerkung TEXT DEFAULT ''
);

CREATE TABLE tpreis_gr (
    preis_gr_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    bezeichnung TEXT,
    farbe INTEGER DEFAULT 0
);

CREATE TABLE tzusatz_gr (
    zusatz_gr_id INTEGER PRIMARY KEY,
    bezeichnung TEXT,
    farbe INTEGER DEFAULT 0
);

CREATE TABLE tonline_gr (
    online_gr_id INTEGER PRIMARY KEY,
    bezeichnung TEXT,
    farbe INTEGER DEFAULT 0
);

CREATE TABLE tkontingent (
    kontingent_id INTEGER PRIMARY KEY,
    id_online_gr INTEGER,
    id_preiskat INTEGER,
    min_nacht INTEGER
);

-- Age categories, prices, extras ----------------------------------------------

-- pos 1 is the default age category.
CREATE TABLE talterskat (
    alterskat_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    bezeichnung TEXT,
    abk TEXT,
    pos INTEGER UNIQUE
);

-- belegung 0: price per bed in a shared room, n > 0: price per person when
-- the room is booked whole by n persons.
CREATE TABLE tpreis (
    id_preis_gr INTEGER,
    id_preiskat INTEGER,
    belegung INTEGER,
    id_alterskat INTEGER,
    preis TEXT,
    PRIMARY KEY (id_preis_gr, id_preiskat, belegung, id_alterskat)
);

CREATE TABLE tzusatzleistung (
    zusatzleistung_id INTEGER PRIMARY KEY,
    bezeichnung TEXT,
    kuerzel TEXT,
    pos INTEGER,
    def_type INTEGER DEFAULT 0,
    def_anz INTEGER DEFAULT 0,
    anz_modifier TEXT DEFAULT '',
    online_type INTEGER DEFAULT 0
);

CREATE TABLE tzusatz_preis (
    id_zusatz_gr INTEGER,
    id_zusatzleistung INTEGER,
    preis TEXT,
    PRIMARY KEY (id_zusatz_gr, id_zusatzleistung)
);

-- Lookup tables ---------------------------------------------------------------

CREATE TABLE tzahlungsart (
    zahlungsart_id INTEGER PRIMARY KEY,
    bezeichnung TEXT,
    pos INTEGER
);

-- id_hostel 0: channel shared by all hostels.
CREATE TABLE tbuchungskanal (
    buchungskanal_id INTEGER PRIMARY KEY,
    id_hostel INTEGER DEFAULT 0,
    bezeichnung_de TEXT,
    bezeichnung_en TEXT
);

CREATE TABLE tagent (
    agent_id INTEGER PRIMARY KEY,
    code TEXT,
    bezeichnung TEXT,
    interface INTEGER DEFAULT 0
);

-- Position 0 is reserved for the hostel itself.
CREATE TABLE tvertrag (
    vertrag_id INTEGER PRIMARY KEY,
    id_agent INTEGER,
    pos INTEGER UNIQUE,
    farbe INTEGER DEFAULT 0
);

CREATE TABLE tcondition (
    condition_id INTEGER PRIMARY KEY,
    bezeichnung TEXT
);

-- status: 'neu', 'inaktiv', anything else means used.
CREATE TABLE tcode (
    code TEXT PRIMARY KEY,
    status TEXT
);

CREATE TABLE tland (
    land_id INTEGER PRIMARY KEY,
    name_de TEXT,
    name_en TEXT,
    abk TEXT DEFAULT '',
    iso TEXT UNIQUE
);

CREATE TABLE tlandpos (
    id_land INTEGER,
    id_hostel INTEGER,
    pos INTEGER,
    PRIMARY KEY (id_land, id_hostel)
);

-- titel: "menu text::...::mail name", id_sprache < 0 offers the block in the
-- grid menu and the editor, selvarin bit 1 PDF, bit 2 e-mail.
CREATE TABLE tonline_block (
    online_block_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    id_sprache INTEGER,
    selvarin INTEGER DEFAULT 0,
    pos INTEGER,
    titel TEXT
);

-- Guests ----------------------------------------------------------------------

-- The guest's gender lives in a detail field, not here.
CREATE TABLE tgast (
    gast_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    name TEXT,
    vorname TEXT,
    geburtsdatum INTEGER DEFAULT 0,
    id_land INTEGER DEFAULT 0,
    id_passland INTEGER DEFAULT 0,
    pass_nummer TEXT DEFAULT '',
    bemerkungen TEXT DEFAULT '',
    last_change TEXT
);

-- Column order is fixed: stations read these rows by position. Type 1 is the
-- e-mail type (field 6), type 2 the payment card (always last), a hostel's own
-- types have pos equal to their group number 1, 2, ...
CREATE TABLE tdetailtyp (
    detailtyp_id INTEGER PRIMARY KEY,
    id_hostel INTEGER DEFAULT 0,
    pos INTEGER,
    titel_de TEXT,
    bez1_de TEXT DEFAULT '',
    bez2_de TEXT DEFAULT '',
    bez3_de TEXT DEFAULT '',
    bez4_de TEXT DEFAULT '',
    bez5_de TEXT DEFAULT '',
    bez6_de TEXT DEFAULT '',
    titel_en TEXT,
    bez1_en TEXT DEFAULT '',
    bez2_en TEXT DEFAULT '',
    bez3_en TEXT DEFAULT '',
    bez4_en TEXT DEFAULT '',
    bez5_en TEXT DEFAULT '',
    bez6_en TEXT DEFAULT '',
    crypt1 INTEGER DEFAULT 0,
    crypt2 INTEGER DEFAULT 0,
    crypt3 INTEGER DEFAULT 0,
    crypt4 INTEGER DEFAULT 0,
    crypt5 INTEGER DEFAULT 0,
    crypt6 INTEGER DEFAULT 0
);

CREATE TABLE tgastdetail (
    gastdetail_id INTEGER PRIMARY KEY,
    id_gast INTEGER,
    id_detailtyp INTEGER,
    feld1 TEXT DEFAULT '',
    feld2 TEXT DEFAULT '',
    feld3 TEXT DEFAULT '',
    feld4 TEXT DEFAULT '',
    feld5 TEXT DEFAULT '',
    feld6 TEXT DEFAULT '',
    UNIQUE (id_gast, id_detailtyp)
);

CREATE TABLE tkat_gast (
    kat_gast_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    bezeichnung TEXT,
    pos INTEGER
);

CREATE TABLE tgast_x_kat (
    gastkat_id INTEGER PRIMARY KEY,
    id_gast INTEGER,
    id_kategorie INTEGER,
    UNIQUE (id_gast, id_kategorie)
);

-- Reservations ----------------------------------------------------------------

-- Exactly these columns: a station turns every column into a key of the
-- reservation it posts back. id_parent is the group head's reservation_id
-- (the head carries its own), 0 without a group, erinnerung is NULL when
-- there is no reminder.
CREATE TABLE treservation (
    reservation_id INTEGER PRIMARY KEY,
    res_nr INTEGER UNIQUE,
    id_parent INTEGER DEFAULT 0,
    id_hostel INTEGER,
    id_gast INTEGER DEFAULT 0,
    ankunft INTEGER,
    ankunftszeit TEXT,
    dauer INTEGER,
    abreise INTEGER,
    status INTEGER DEFAULT 0,
    id_buchungskanal INTEGER DEFAULT 0,
    id_agent INTEGER DEFAULT 0,
    bezahlt INTEGER DEFAULT 0,
    id_land INTEGER DEFAULT 0,
    netto TEXT,
    wichtig INTEGER DEFAULT 0,
    bemerkung TEXT DEFAULT '',
    erinnerung INTEGER,
    resdatum INTEGER,
    last_update TEXT
);

-- konflikt: 0 when the person holds its bed, otherwise the bed asked for
-- (and the person has no bed nights). geschlecht 3 holds a bed without a
-- person.
CREATE TABLE tperson (
    person_id INTEGER PRIMARY KEY,
    id_reservation INTEGER,
    id_gast INTEGER DEFAULT 0,
    id_alterskat INTEGER,
    geschlecht INTEGER,
    preis TEXT,
    konflikt INTEGER DEFAULT 0
);
CREATE INDEX tperson_reservation ON tperson (id_reservation);

-- One person per bed and night.
CREATE TABLE tbelegung (
    id_datum INTEGER,
    id_bett INTEGER,
    id_person INTEGER,
    PRIMARY KEY (id_datum, id_bett)
);
CREATE INDEX tbelegung_person ON tbelegung (id_person);

CREATE TABLE tzusatz_x_reservation (
    id_reservation INTEGER,
    id_zusatzleistung INTEGER,
    anzahl REAL,
    PRIMARY KEY (id_reservation, id_zusatzleistung)
);

CREATE TABLE tzahlung (
    zahlung_id INTEGER PRIMARY KEY,
    id_reservation INTEGER,
    id_zahlungsart INTEGER,
    datum INTEGER,
    betrag TEXT,
    text TEXT DEFAULT ''
);
CREATE INDEX tzahlung_reservation ON tzahlung (id_reservation);

-- resfeldindex: for a person's agreed prices (type 11) and interface mark
-- (type 17) the bed she holds or waits for, plus a million for each person
-- of the reservation with a smaller number on that bed, the token index for
-- card tokens (types 7 and 9), 0 otherwise.
CREATE TABLE tresfeldwert (
    id_reservation INTEGER,
    id_resfeldtyp INTEGER,
    resfeldindex INTEGER DEFAULT 0,
    wert TEXT,
    PRIMARY KEY (id_reservation, id_resfeldtyp, resfeldindex)
);

-- Error reports a station keeps while offline. The server sends the table
-- empty, only stations write rows.
CREATE TABLE terror (
    error_id INTEGER PRIMARY KEY,
    id_hostel INTEGER,
    datum TEXT,
    key TEXT,
    code TEXT,
    meldung TEXT
);
