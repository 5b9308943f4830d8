-- Tables a station creates itself in its local file, next to the replicated
-- tables of replica-schema.sql. The server never creates, drops or alters
-- them, its scripts only write the rows lastsync, HashStructure and
-- HashStructureTable of ltlokal. The statements are exactly the ones the
-- station runs.

-- Station values, exactly two columns, written as VALUES(name, val).
CREATE TABLE ltlokal(name text PRIMARY KEY, val text);

-- Offline queue: action "RU", "RS", "MS", "RD", "GU", "GD", "LE", "RK", "RF" (a
-- send after a change's first, until its answer is read) or an
-- offline reason, id_element the record it concerns, request_key the key the
-- change is sent with every time.
CREATE TABLE ltqueue(queue_id INTEGER PRIMARY KEY AUTOINCREMENT, id_element INTEGER, action text, request_key text);

CREATE TABLE tlanguage(schluessel text PRIMARY KEY, text_de text, text_en text);
