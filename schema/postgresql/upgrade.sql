-- What a newer version of the library needs of a database made by an older one: tables, columns,
-- indexes, procedures. `orvane init-db` applies every step after the numbered files, so a new
-- database is made the same way; `orvane init-db --upgrade` applies the steps an existing database
-- has not recorded yet (in the table orvane_schema_step), in one transaction.
--
-- To add one: append a line "-- step NAME" (a name used once, e.g. "003 sessions") and its
-- statements below it (every statement ends with ';' at the end of a line). Never edit or reorder
-- a step that has been released: databases have recorded it. A step must leave stored rows as they
-- are.

-- step 001 site sessions
-- The reference site's sessions, shared by every site process on the database: the id is the
-- browser's cookie, last_seen is in seconds since 1970.
CREATE TABLE IF NOT EXISTS web_session (
    session_id  varchar(64) NOT NULL PRIMARY KEY,
    token       varchar(64) NOT NULL,
    user_name   varchar(64) NOT NULL DEFAULT '',
    text_id     integer NOT NULL DEFAULT 1,
    flash       text NOT NULL DEFAULT '',
    last_seen   bigint NOT NULL
);
CREATE INDEX IF NOT EXISTS web_session_seen ON web_session (user_name, last_seen);

-- step 002 search folding
-- Searches compare texts without regard to letter case or accents ("muller" finds "Müller"):
-- both sides of a comparison go through this function, as through the embedded database's own
-- function of the same name.
CREATE OR REPLACE FUNCTION orvane_fold(t text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT lower(translate(t, 'ÀÁÂÃÄÅàáâãäåÇçÈÉÊËèéêëÌÍÎÏìíîïÑñÒÓÔÕÖØòóôõöøÙÚÛÜùúûüÝýÿŠšŽžČčŘřŁłŃńŚśŹźŻż', 'AAAAAAaaaaaaCcEEEEeeeeIIIIiiiiNnOOOOOOooooooUUUUuuuuYyySsZzCcRrLlNnSsZzZz')) $$;

-- step 003 merge group names
-- The mail merge names its groups by what they are for ("Membership office"), not by number; a
-- group without a row here is shown by its number.
CREATE TABLE IF NOT EXISTS web_mailmerge_group (
    web_mailmerge_group_ref  integer PRIMARY KEY,
    description              citext
);

-- step 004 email main and end
-- An owner's e-mail addresses carry which one is the main one ('Y') and when one ended, so that a
-- page shows the current ones apart from the history; stored addresses start as neither.
ALTER TABLE email ADD COLUMN IF NOT EXISTS main_email citext;
ALTER TABLE email ADD COLUMN IF NOT EXISTS valid_to timestamp;

-- step 005 contact email
-- A contact (a person at an organisation) keeps e-mail addresses of its own. Its rows name only
-- the contact: the person's and the organisation's columns stay empty, so that whatever reads a
-- person's or an organisation's addresses by those columns finds none of a contact's.
ALTER TABLE email ADD COLUMN IF NOT EXISTS contact_ref integer;
CREATE INDEX IF NOT EXISTS ix_email_contact ON email (contact_ref);
