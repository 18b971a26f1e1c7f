-- What a newer version of the library needs of a database made by an older one: tables, columns,
-- indexes, procedures. `orvane init-db` applies every step after the numbered files, so a new
-- database is made the same way; `orvane init-db --upgrade` applies the steps an existing database
-- has not recorded yet (in the table orvane_schema_step), in one transaction.
--
-- To add one: append a line "-- step NAME" (a name used once, e.g. "003 sessions") and its
-- statements below it (every batch ends with a line holding only GO). Never edit or reorder a step
-- that has been released: databases have recorded it. A step must leave stored rows as they are.

-- step 001 site sessions
-- The reference site's sessions, shared by every site process on the database: the id is the
-- browser's cookie, last_seen is in seconds since 1970.
IF OBJECT_ID(N'dbo.web_session', N'U') IS NULL
CREATE TABLE dbo.web_session (
    session_id  varchar(64) NOT NULL PRIMARY KEY,
    token       varchar(64) NOT NULL,
    user_name   nvarchar(64) NOT NULL DEFAULT '',
    text_id     int NOT NULL DEFAULT 1,
    flash       nvarchar(max) NOT NULL DEFAULT '',
    last_seen   bigint NOT NULL
);
GO

IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'web_session_seen')
CREATE INDEX web_session_seen ON dbo.web_session (user_name, last_seen);
GO

-- step 003 merge group names
-- The mail merge names its groups by what they are for ("Membership office"), not by number; a
-- group without a row here is shown by its number.
IF OBJECT_ID(N'dbo.web_mailmerge_group', N'U') IS NULL
CREATE TABLE dbo.web_mailmerge_group (
    web_mailmerge_group_ref  int NOT NULL PRIMARY KEY,
    description              nvarchar(200)
);
GO

-- step 004 email main and end
-- An owner's e-mail addresses carry which one is the main one ('Y') and when one ended, so that a
-- page shows the current ones apart from the history; stored addresses start as neither.
IF OBJECT_ID(N'dbo.email', N'U') IS NOT NULL AND COL_LENGTH(N'dbo.email', N'main_email') IS NULL
ALTER TABLE dbo.email ADD main_email nvarchar(1) NULL;
GO

IF OBJECT_ID(N'dbo.email', N'U') IS NOT NULL AND COL_LENGTH(N'dbo.email', N'valid_to') IS NULL
ALTER TABLE dbo.email ADD valid_to datetime NULL;
GO

-- step 005 contact email
-- A contact (a person at an organisation) keeps e-mail addresses of its own. Its rows name only
-- the contact: the person's and the organisation's columns stay empty, so that whatever reads a
-- person's or an organisation's addresses by those columns finds none of a contact's.
IF OBJECT_ID(N'dbo.email', N'U') IS NOT NULL AND COL_LENGTH(N'dbo.email', N'contact_ref') IS NULL
ALTER TABLE dbo.email ADD contact_ref int NULL;
GO

IF OBJECT_ID(N'dbo.email', N'U') IS NOT NULL
AND NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_email_contact'
                AND object_id = OBJECT_ID(N'dbo.email'))
CREATE INDEX ix_email_contact ON dbo.email (contact_ref);
GO
