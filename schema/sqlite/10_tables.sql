-- Tables of the membership and contact database, for the embedded database.
-- Text compares without regard to letter case, as on the database server of the sites.
-- Dates are local time held as text 'YYYY-MM-DD HH:MM:SS', so they compare as text; their
-- declared type DATETIME tells the column-type look-up that they are dates.

-- People, organisations and the contacts between them

CREATE TABLE individual (
    individual_ref     INTEGER PRIMARY KEY,
    individual_status  INTEGER,
    title              TEXT COLLATE NOCASE,
    forenames          TEXT COLLATE NOCASE,
    initials           TEXT COLLATE NOCASE,
    surname            TEXT COLLATE NOCASE,
    honours            TEXT COLLATE NOCASE,
    known_as           TEXT COLLATE NOCASE,
    salutation         TEXT COLLATE NOCASE,
    label_name         TEXT COLLATE NOCASE,
    date_of_birth      DATETIME,
    gender             TEXT COLLATE NOCASE,
    comments           TEXT COLLATE NOCASE,
    previous_surname   TEXT COLLATE NOCASE,
    overseas           TEXT COLLATE NOCASE,
    exclude_direct_m   TEXT COLLATE NOCASE,
    type               INTEGER,
    ni_number          TEXT COLLATE NOCASE
);

CREATE TABLE organisation (
    organisation_ref   INTEGER PRIMARY KEY,
    type               INTEGER,
    company_name       TEXT COLLATE NOCASE,
    trading_as         TEXT COLLATE NOCASE,
    label_name         TEXT COLLATE NOCASE,
    overseas           TEXT COLLATE NOCASE,
    head_office        TEXT COLLATE NOCASE,
    comments           TEXT COLLATE NOCASE,
    status             INTEGER,
    exclude_direct_m   TEXT COLLATE NOCASE
);

CREATE TABLE contact (
    contact_ref        INTEGER PRIMARY KEY,
    organisation_ref   INTEGER,
    individual_ref     INTEGER,
    job_title          TEXT COLLATE NOCASE,
    display_name       TEXT COLLATE NOCASE,
    contact_status     INTEGER,
    type               INTEGER,
    valid_from         DATETIME,
    valid_to           DATETIME,
    main_contact       TEXT COLLATE NOCASE,
    main_organisation  TEXT COLLATE NOCASE,
    exclude_direct_m   TEXT COLLATE NOCASE,
    rank               INTEGER
);

-- A membership account belongs to either a person or an organisation; its invoice and
-- receipt addresses are locations.
CREATE TABLE member (
    member_ref         INTEGER PRIMARY KEY,
    individual_ref     INTEGER,
    organisation_ref   INTEGER,
    account_name       TEXT COLLATE NOCASE,
    receipt_location   INTEGER,
    invoice_location   INTEGER
);

-- Addresses: one location may be shared by any number of links

CREATE TABLE location (
    location_ref       INTEGER PRIMARY KEY,
    display_name       TEXT COLLATE NOCASE,
    building_number    TEXT COLLATE NOCASE,
    building_name      TEXT COLLATE NOCASE,
    address1           TEXT COLLATE NOCASE,
    address2           TEXT COLLATE NOCASE,
    address3           TEXT COLLATE NOCASE,
    town               TEXT COLLATE NOCASE,
    county             TEXT COLLATE NOCASE,
    postcode           TEXT COLLATE NOCASE,
    country            TEXT COLLATE NOCASE,
    country_ref        INTEGER,
    region1            INTEGER,
    region2            INTEGER
);

CREATE TABLE individual_loc (
    ind_loc_ref        INTEGER PRIMARY KEY,
    individual_ref     INTEGER,
    location_ref       INTEGER,
    differentiator     TEXT COLLATE NOCASE,
    type               INTEGER,
    valid_from         DATETIME,
    valid_to           DATETIME,
    main_location      TEXT COLLATE NOCASE,
    edit_link          INTEGER,
    comments           TEXT COLLATE NOCASE
);

CREATE TABLE organisation_loc (
    org_loc_ref        INTEGER PRIMARY KEY,
    organisation_ref   INTEGER,
    location_ref       INTEGER,
    differentiator     TEXT COLLATE NOCASE,
    type               INTEGER,
    valid_from         DATETIME,
    valid_to           DATETIME,
    main_location      TEXT COLLATE NOCASE,
    edit_link          INTEGER,
    comments           TEXT COLLATE NOCASE
);

CREATE TABLE contact_loc (
    cont_loc_ref       INTEGER PRIMARY KEY,
    contact_ref        INTEGER,
    location_ref       INTEGER,
    differentiator     TEXT COLLATE NOCASE,
    type               INTEGER,
    valid_from         DATETIME,
    valid_to           DATETIME,
    main_location      TEXT COLLATE NOCASE,
    edit_link          INTEGER,
    comments           TEXT COLLATE NOCASE
);

-- Telephone, fax and e-mail

CREATE TABLE telephone (
    telephone_ref      INTEGER PRIMARY KEY,
    individual_ref     INTEGER,
    organisation_ref   INTEGER,
    Contact_Ref        INTEGER,
    type               INTEGER,
    std_code           TEXT COLLATE NOCASE,
    number             TEXT COLLATE NOCASE,
    extension          TEXT COLLATE NOCASE,
    main_number        TEXT COLLATE NOCASE,
    comments           TEXT COLLATE NOCASE,
    valid_from         DATETIME,
    valid_to           DATETIME
);

CREATE TABLE email (
    email_ref          INTEGER PRIMARY KEY,
    individual_ref     INTEGER,
    organisation_ref   INTEGER,
    email_address      TEXT COLLATE NOCASE,
    type               INTEGER
);

-- Coded values (countries, telephone types, address types ...)

CREATE TABLE lookup_type (
    lookup_type_ref    INTEGER PRIMARY KEY,
    lookup_type_code   TEXT COLLATE NOCASE,
    lookup_type_desc   TEXT COLLATE NOCASE
);

CREATE TABLE lookup (
    lookup_ref         INTEGER PRIMARY KEY,
    lookup_type_ref    INTEGER,
    lookup_code        TEXT COLLATE NOCASE,
    lookup_full_desc   TEXT COLLATE NOCASE,
    valid_to           DATETIME
);

-- Site configuration: settings, label texts, name templates, merge fields

CREATE TABLE web_config (
    web_config_ref     INTEGER PRIMARY KEY,
    global_config      TEXT COLLATE NOCASE,
    setting            TEXT COLLATE NOCASE
);

CREATE TABLE web_text (
    web_text_ref       INTEGER PRIMARY KEY,
    web_text_area      TEXT COLLATE NOCASE,
    web_text_label     TEXT COLLATE NOCASE,
    text_id            INTEGER,
    web_text           TEXT COLLATE NOCASE
);

CREATE TABLE app_profile (
    app_profile_ref    INTEGER PRIMARY KEY,
    section            TEXT COLLATE NOCASE,
    entry              TEXT COLLATE NOCASE,
    value              TEXT COLLATE NOCASE
);

CREATE TABLE web_mailmerge (
    web_mailmerge_ref  INTEGER PRIMARY KEY,
    merge_field        TEXT COLLATE NOCASE,
    merge_description  TEXT COLLATE NOCASE,
    merge_sql          TEXT COLLATE NOCASE
);

CREATE TABLE web_mailmerge_permission (
    web_mailmerge_permission_ref  INTEGER PRIMARY KEY,
    web_mailmerge_ref             INTEGER,
    web_mailmerge_group_ref       INTEGER
);

-- Continuing professional development: the programme of a person is divided into periods,
-- each holding the activities (courses) attended, optionally tied to objectives.

CREATE TABLE cpd_programme (
    programme_ref      INTEGER PRIMARY KEY,
    description        TEXT COLLATE NOCASE,
    unit               INTEGER
);

CREATE TABLE cpd_grade (
    grade_ref          INTEGER PRIMARY KEY,
    grade_lookup_ref   INTEGER
);

CREATE TABLE ind_programme (
    ind_prog_ref       INTEGER PRIMARY KEY,
    individual_ref     INTEGER,
    programme_ref      INTEGER,
    value              NUMERIC,
    start_date         DATETIME,
    end_date           DATETIME,
    status             INTEGER,
    grade_ref          INTEGER
);

CREATE TABLE cpd_period (
    period_ref         INTEGER PRIMARY KEY,
    description        TEXT COLLATE NOCASE
);

CREATE TABLE ind_period (
    ind_period_ref     INTEGER PRIMARY KEY,
    ind_prog_ref       INTEGER,
    period_ref         INTEGER,
    value              NUMERIC,
    start_date         DATETIME,
    end_date           DATETIME,
    grade_ref          INTEGER
);

CREATE TABLE cpd_course (
    course_ref         INTEGER PRIMARY KEY,
    description        TEXT COLLATE NOCASE
);

CREATE TABLE ind_cpd (
    ind_CPD_ref        INTEGER PRIMARY KEY,
    ind_period_ref     INTEGER,
    course_ref         INTEGER,
    value              NUMERIC,
    detail             TEXT COLLATE NOCASE,
    start_date         DATETIME,
    end_date           DATETIME
);

CREATE TABLE cpd_object (
    object_ref         INTEGER PRIMARY KEY,
    description        TEXT COLLATE NOCASE
);

CREATE TABLE cpd_source (
    source_ref         INTEGER PRIMARY KEY,
    ind_cpd_ref        INTEGER,
    object_ref         INTEGER
);

-- Reports: definitions with their parameters, saved page instances and the values stored
-- for each page. Reached only through the report procedures.

CREATE TABLE report (
    report_ref            INTEGER PRIMARY KEY,
    report_name           TEXT COLLATE NOCASE,
    report_file_name_old  TEXT COLLATE NOCASE,
    report_file_name_new  TEXT COLLATE NOCASE,
    report_status         INTEGER,
    asp_file_name_new     TEXT COLLATE NOCASE
);

CREATE TABLE report_parameter_definition (
    report_parameter_definition_ref  INTEGER PRIMARY KEY,
    report_ref                       INTEGER,
    parameter_name                   TEXT COLLATE NOCASE,
    parameter_pass_name              TEXT COLLATE NOCASE,
    parameter_default_value          TEXT COLLATE NOCASE,
    parameter_value_type             INTEGER,
    parameter_order                  INTEGER,
    parameter_prompt                 TEXT COLLATE NOCASE
);

CREATE TABLE report_page_instance (
    report_page_instance_ref  INTEGER PRIMARY KEY,
    report_ref                INTEGER,
    page_name                 TEXT COLLATE NOCASE,
    page_report_ref           INTEGER,
    page_report_status        INTEGER,
    context_user              TEXT COLLATE NOCASE
);

-- parameter_context_ref holds the user context text, not a key.
CREATE TABLE report_parameter (
    report_parameter_ref    INTEGER PRIMARY KEY,
    parameter_name          TEXT COLLATE NOCASE,
    parameter_value         TEXT COLLATE NOCASE,
    parameter_prompt        TEXT COLLATE NOCASE,
    parameter_user_defined  INTEGER,
    parameter_value_type    INTEGER,
    parameter_context_ref   TEXT COLLATE NOCASE
);

-- A page holds at most one value per parameter definition: saving a page again points the
-- definition at the value row written last.
CREATE TABLE report_page_instance_parameter (
    report_page_instance_ref         INTEGER NOT NULL,
    report_parameter_definition_ref  INTEGER NOT NULL,
    report_parameter_ref             INTEGER,
    user_context                     TEXT COLLATE NOCASE,
    PRIMARY KEY (report_page_instance_ref, report_parameter_definition_ref)
);

-- Bodies of the stored procedures, which the embedded database lacks. The statements of a
-- body run in order with the parameters of the call bound by name.
CREATE TABLE orvane_procedure (
    name  TEXT COLLATE NOCASE PRIMARY KEY,
    body  TEXT
);
